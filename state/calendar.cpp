/*
 * Keeps a period's day countdown in the game document and decides what follows when a day ends.
 * skipDay applies its vote effect and then joins passDay, which picks the next step from the days
 * left and the current scene. Changes to the days left or the period are told to one shared
 * listener, which a reset removes.
 */
#include "state/calendar.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

#include "engine/core/reset_registry.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/random_events.h"
#include "state/rule_hooks.h"
#include "state/scene_names.h"

namespace vorn {

namespace {

JsonNode commonParams() { return ContentsData::json()["commonParams"]; }

Calendar::ChangeListener& changeListener() {
    static Calendar::ChangeListener listener;
    return listener;
}

void changed() {
    if (changeListener()) changeListener()();
}

// The day's lines go along to the next hub, which shows them once the player is back.
void leaveWithSummaryDue(std::string_view scene) {
    Calendar::setShowSummaryFlag(true);
    RuleHooks::loadScene(std::string(scene));
}

}  // namespace

void Calendar::setChangeListener(ChangeListener listener) { changeListener() = std::move(listener); }

int Calendar::daysLeft() {
    return CurrentGame::json().SetGetField("daysLeft", commonParams()["totalDays"].i()).i();
}

void Calendar::setDaysLeft(int value) {
    CurrentGame::setMiniGamesPlayedThisDay(0);
    CurrentGame::setBuildingsDoneThisDay(0);
    CurrentGame::setEventsDoneThisDay(0);
    CurrentGame::setExtraTaxThisDay(0);
    CurrentGame::json()["daysLeft"] = value;
    // Runs last, so the listener sees the new day count and the cleared counters together.
    changed();
}

int Calendar::currentDay() { return std::max(0, commonParams()["totalDays"].i() - daysLeft()); }

int Calendar::lastLawDay() { return CurrentGame::json().SetGetField("lastLawDay", 1000).i(); }
void Calendar::setLastLawDay(int value) { CurrentGame::json()["lastLawDay"] = value; }

int Calendar::electionPeriod() { return CurrentGame::json().SetGetField("electionPeriod", 0).i(); }

void Calendar::setElectionPeriod(int value) {
    CurrentGame::json()["electionPeriod"] = value;
    changed();
}

int Calendar::electionPeriodYear(int period) {
    if (period == -1) period = electionPeriod();
    // With a first year of 2000, period 2 gives 2000 + 2 × 5 = 2010.
    return commonParams()["firstElectionYear"].i() + period * 5;
}

// Days count down, so the difference is the number of days since the last law: with a spacing of 3
// and a law at 12 days left, voting opens again at 9.
bool Calendar::lawVoteAllowed() { return lastLawDay() - daysLeft() >= commonParams()["nextLawDay"].i(); }

bool Calendar::isBoardDay(int days) { return commonParams()["boardDays"].containsAtList(days); }

void Calendar::passDay() {
    CurrentGame::nextDay();
    const std::string scene = RuleHooks::currentScene();
    // Read after nextDay. With no days left, the board and random-event steps are skipped in every
    // scene; a day ended on the map leads to HQ first, and the election starts when passDay runs
    // there.
    if (daysLeft() <= 0) {
        if (scene == SceneNames::kHQ) {
            ElectionDay::start();
        } else if (scene == SceneNames::kMap) {
            leaveWithSummaryDue(SceneNames::kHQ);
        }
        return;
    }
    if (!SceneNames::isHub(scene)) return;
    if (isBoardDay(daysLeft())) {
        leaveWithSummaryDue(SceneNames::kBoard);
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

void Calendar::skipDay() {
    CurrentGame::AddVotes(-100.0f, commonParams()["passDayVotesEffect"].n());
    // Logged before passDay, which may change the scene; without a reporter the day still passes.
    if (RuleReports* analytics = RuleHooks::reports()) analytics->logDay("day_skip");
    passDay();
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("Calendar", [] { changeListener() = nullptr; });
}  // namespace

}  // namespace vorn
