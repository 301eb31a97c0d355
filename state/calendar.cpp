#include "state/calendar.h"

#include <algorithm>

#include "core/analytics_utils.h"
#include "core/scene_transition.h"
#include "election/election_day.h"
#include "engine/core/game_object.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/day_summary_dialog.h"
#include "state/game_messages.h"
#include "state/lang.h"
#include "state/random_events.h"

namespace vorn {

Calendar* Calendar::instance = nullptr;

namespace {

JsonNode commonParams() { return ContentsData::json()["commonParams"]; }

bool onHub(const std::string& scene) { return scene == "HQ" || scene == "Map"; }

void showLawBadge(int daysLeft) {
    Calendar* widget = Calendar::instance;
    if (!widget || !widget->LawBadgeText) return;
    const int spacing = commonParams()["nextLawDay"].i();
    const int sinceLaw = Calendar::lastLawDay() - daysLeft;
    engine::GameObject* badge = widget->LawBadgeText->gameObject().parent();
    if (badge) badge->setActive(sinceLaw < spacing);
    widget->LawBadgeText->setText(std::to_string(spacing + daysLeft - Calendar::lastLawDay()));
}

}  // namespace

int Calendar::daysLeft() {
    return CurrentGame::json().SetGetField("daysLeft", commonParams()["totalDays"].i()).i();
}

void Calendar::setDaysLeft(int value) {
    if (instance && instance->daysLeftText) instance->daysLeftText->setText(std::to_string(value));
    showLawBadge(value);
    CurrentGame::setMiniGamesPlayedThisDay(0);
    CurrentGame::setBuildingsDoneThisDay(0);
    CurrentGame::setEventsDoneThisDay(0);
    CurrentGame::setExtraTaxThisDay(0);
    CurrentGame::json()["daysLeft"] = value;
}

int Calendar::currentDay() { return std::max(0, commonParams()["totalDays"].i() - daysLeft()); }

int Calendar::lastLawDay() { return CurrentGame::json().SetGetField("lastLawDay", 1000).i(); }
void Calendar::setLastLawDay(int value) { CurrentGame::json()["lastLawDay"] = value; }

int Calendar::electionPeriod() { return CurrentGame::json().SetGetField("electionPeriod", 0).i(); }

void Calendar::setElectionPeriod(int value) {
    CurrentGame::json()["electionPeriod"] = value;
    if (instance && instance->yearText) instance->yearText->setText(std::to_string(electionPeriodYear(value)));
}

int Calendar::electionPeriodYear(int period) {
    if (period == -1) period = electionPeriod();
    return commonParams()["firstElectionYear"].i() + period * 5;
}

bool Calendar::lawVoteAllowed() { return lastLawDay() - daysLeft() >= commonParams()["nextLawDay"].i(); }

bool Calendar::isBoardDay(int days) { return commonParams()["boardDays"].containsAtList(days); }

void Calendar::passDay() {
    CurrentGame::nextDay();
    const std::string scene = SceneTransition::currentScene();
    if (daysLeft() <= 0) {
        if (scene == "HQ") {
            ElectionDay::start();
        } else if (scene == "Map") {
            SceneTransition::load("HQ");
        }
        return;
    }
    if (!onHub(scene)) return;
    if (isBoardDay(daysLeft())) {
        SceneTransition::load("Board");
    } else {
        RandomEvents::check();
    }
}

void Calendar::addToSummary(std::string_view text) { CurrentGame::json().SetGetField("daySummary", JsonNode::array()).add(text); }

void Calendar::clearSummary() {
    CurrentGame::json().remove("daySummary");
    setShowSummaryFlag(false);
}

bool Calendar::showSummaryFlag() { return CurrentGame::json().SetGetField("showSummaryFlag", false).b(); }
void Calendar::setShowSummaryFlag(bool value) { CurrentGame::json()["showSummaryFlag"] = value; }

void Calendar::onPassDayClick() {
    GameMessages::ask("PASS_DAY_MESSAGE", [](bool ok) {
        if (!ok) return;
        CurrentGame::AddVotes(-100.0f, commonParams()["passDayVotesEffect"].n());
        if (AnalyticsUtils* analytics = AnalyticsUtils::current()) analytics->logDay("day_skip");
        passDay();
        DaySummaryDialog::show(nullptr);
    });
}

void Calendar::refresh() {
    if (daysLeftText) daysLeftText->setText(std::to_string(daysLeft()));
    if (yearText) yearText->setText(std::to_string(electionPeriodYear(electionPeriod())));
    showLawBadge(daysLeft());
}

void Calendar::awake() {
    instance = this;
    refresh();
    if (onHub(SceneTransition::currentScene()) && isBoardDay(daysLeft())) SceneTransition::load("Board");
    Lang::executeHierarchy(&gameObject(), false);
}

void Calendar::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace vorn
