#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "core/analytics_utils.h"
#include "base/secured_player_prefs.h"
#include "election/election_day.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/text_component.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/day_summary_dialog.h"
#include "state/day_summary_layout.h"
#include "state/lang.h"
#include "state/random_events.h"
#include "tests/state/rules/rules_fixture.h"

namespace vorn::test {
namespace {

struct RecordingAnalytics : AnalyticsUtils {
    std::vector<std::string> events;
    void logDay(std::string_view event) override { events.emplace_back(event); }
    void logBudgetUnder5(std::string_view event, int) override { events.emplace_back(event); }
};

class DayCycleTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        AnalyticsUtils::setCurrent(&analytics);
        RandomEvents::setCheck([this] { ++randomChecks; });
        newGame("AUP");
    }
    void TearDown() override {
        AnalyticsUtils::setCurrent(nullptr);
        RandomEvents::setCheck(nullptr);
        RulesTest::TearDown();
    }
    // Only this rival may visit, with these odds, among these cities (all when empty).
    static void onlyRival(const std::string& rival, float odds, const std::vector<std::string>& cities) {
        for (JsonNode party : ContentsData::json()["parties"]) {
            party["behaviour"]["visitVotes"]["odds"] = party["name"].str() == rival ? odds : 0.0f;
        }
        JsonNode list = JsonNode::array();
        for (const auto& city : cities) list.add(city);
        JsonNode visit = ContentsData::json()["parties"][rival]["behaviour"]["visitVotes"];
        if (cities.empty()) {
            visit.remove("cities");
        } else {
            visit.add("cities", list);
        }
    }

    RecordingAnalytics analytics;
    int randomChecks = 0;
};

TEST_F(DayCycleTest, PassingADayCountsDownAndResetsTheCounters) {
    ASSERT_EQ(Calendar::daysLeft(), commonParams()["totalDays"].i());
    CurrentGame::setMiniGamesPlayedThisDay(2);
    CurrentGame::setExtraTaxThisDay(1);
    Calendar::passDay();
    EXPECT_EQ(Calendar::daysLeft(), commonParams()["totalDays"].i() - 1);
    EXPECT_EQ(Calendar::currentDay(), 1);
    EXPECT_EQ(CurrentGame::miniGamesPlayedThisDay(), 0);
    EXPECT_EQ(CurrentGame::extraTaxThisDay(), 0);
    EXPECT_EQ(analytics.events.back(), "day_passed");
}

TEST_F(DayCycleTest, RivalWithOddsZeroNeverVisits) {
    onlyRival("KLP", 0.0f, {});
    for (int day = 0; day < 10; ++day) CurrentGame::nextDay();
    EXPECT_EQ(CurrentGame::partyData()["KLP"]["visit"].count(), 0);
    EXPECT_FALSE(CurrentGame::json().HasField("daySummary"));
}

TEST_F(DayCycleTest, RivalWithOddsHundredVisitsANewCityEachDayUntilNoneIsLeft) {
    const std::vector<std::string> cities = {"ADANA", "İZMİR", "VAN"};
    onlyRival("KLP", 100.0f, cities);
    std::set<std::string> visited;
    for (int day = 1; day <= 5; ++day) {
        const float before = CurrentGame::parties()["votes"]["KLP"].n();
        CurrentGame::nextDay();
        const JsonNode visits = CurrentGame::partyData()["KLP"]["visit"];
        const int expected = std::min(day, 3);
        ASSERT_EQ(visits.count(), expected) << "day " << day;
        if (day <= 3) {
            visited.insert(visits[day - 1].str());
            EXPECT_GT(CurrentGame::parties()["votes"]["KLP"].n(), before);
        }
    }
    EXPECT_EQ(visited, std::set<std::string>(cities.begin(), cities.end()));
    // A new period lets the rival visit again.
    CurrentGame::nextPeriod();
    EXPECT_FALSE(CurrentGame::partyData()["KLP"].HasField("visit"));
}

TEST_F(DayCycleTest, RivalVisitIsReportedInTheSummary) {
    onlyRival("KLP", 100.0f, {"VAN"});
    CurrentGame::nextDay();
    const JsonNode summary = CurrentGame::json()["daySummary"];
    ASSERT_EQ(summary.count(), 1);
    EXPECT_NE(summary[0].str().find("VAN"), std::string::npos);
    EXPECT_NE(summary[0].str().find(ContentsData::json()["parties"]["KLP"]["title"].str()), std::string::npos);
}

TEST_F(DayCycleTest, BuildingsPayAndStaffCostsEveryDay) {
    onlyRival("KLP", 0.0f, {});
    placeRooms({"halkla", "yardimci"});
    const int before = CurrentGame::budget();
    const float ankaraBefore = CurrentGame::Map()["ANKARA"]["votes"]["AUP"].n();
    CurrentGame::nextDay();
    const JsonNode effects = ContentsData::jsonMap()["cityItemsEffects"]["office"];
    EXPECT_EQ(CurrentGame::budget(), before + effects["budget"][0].i() - (8 + 8));
    // Office votes plus the staff's drift in the office city, staff's drift alone elsewhere.
    EXPECT_GT(CurrentGame::Map()["ANKARA"]["votes"]["AUP"].n(), ankaraBefore);
    EXPECT_TRUE(CurrentGame::json()["budget"].isString());
}

TEST_F(DayCycleTest, LowMoneyIsReported) {
    CurrentGame::setBudget(-20);
    CurrentGame::nextDay();
    EXPECT_NE(std::find(analytics.events.begin(), analytics.events.end(), "budget_below_5"), analytics.events.end());
}

TEST_F(DayCycleTest, BoardDayLoadsTheBoardInsteadOfARandomEvent) {
    const int boardDay = commonParams()["boardDays"][0].i();
    Calendar::setDaysLeft(boardDay + 1);
    loadScene("Map");
    Calendar::passDay();
    EXPECT_EQ(engine::SceneManager::pendingSceneName(), "Board");
    EXPECT_EQ(randomChecks, 0);
    Calendar::passDay();
    EXPECT_EQ(randomChecks, 1);
}

TEST_F(DayCycleTest, MiniGameScreensOnlyCountTheDay) {
    loadScene("Meeting");
    Calendar::setDaysLeft(commonParams()["boardDays"][0].i() + 1);
    Calendar::passDay();
    EXPECT_EQ(engine::SceneManager::pendingSceneName(), "");
    EXPECT_EQ(randomChecks, 0);
}

TEST_F(DayCycleTest, LastDayStartsElectionOnHeadquartersAndGoesThereFromTheMap) {
    Calendar::setDaysLeft(1);
    loadScene("Map");
    Calendar::passDay();
    EXPECT_EQ(engine::SceneManager::pendingSceneName(), "HQ");
    EXPECT_EQ(ElectionDay::state(), ElectionStates::NONE);

    Calendar::setDaysLeft(1);
    loadScene("HQ");
    Calendar::passDay();
    EXPECT_EQ(ElectionDay::state(), ElectionStates::START);
    EXPECT_EQ(randomChecks, 0);
}

TEST_F(DayCycleTest, NewPeriodResetsTheCalendarAndTheYearMovesOn) {
    commonParams()["firstElectionYear"] = 2023;
    CurrentGame::setExtraTaxThisPeriod(2);
    Calendar::setLastLawDay(12);
    for (int period = 0; period < 2; ++period) CurrentGame::nextPeriod();
    EXPECT_EQ(Calendar::electionPeriod(), 2);
    EXPECT_EQ(Calendar::electionPeriodYear(-1), 2033);
    EXPECT_EQ(Calendar::daysLeft(), commonParams()["totalDays"].i());
    EXPECT_EQ(Calendar::lastLawDay(), 1000);
    EXPECT_EQ(CurrentGame::extraTaxThisPeriod(), 0);
    EXPECT_TRUE(CurrentGame::json()["scoresData"].HasField("startVotes"));
}

TEST_F(DayCycleTest, LawVoteSpacing) {
    const int spacing = commonParams()["nextLawDay"].i();
    EXPECT_TRUE(Calendar::lawVoteAllowed());
    Calendar::setLastLawDay(Calendar::daysLeft());
    EXPECT_FALSE(Calendar::lawVoteAllowed());
    Calendar::setDaysLeft(Calendar::daysLeft() - spacing);
    EXPECT_TRUE(Calendar::lawVoteAllowed());
}

TEST_F(DayCycleTest, EmptyDaySummaryShowsTheEmptyLineAndTheDaysLeft) {
    const std::vector<std::string> lines = DaySummaryDialog::takeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Lang::text("EMPTY_DAY_SUMMARY_TEXT", {}));
    EXPECT_EQ(lines[1], Lang::text("DAY_SUMMARY_DAYS_LEFT", {Calendar::daysLeft()}));
    EXPECT_FALSE(CurrentGame::json().HasField("daySummary"));

    Calendar::addToSummary("x");
    Calendar::setShowSummaryFlag(true);
    const std::vector<std::string> afterDay = DaySummaryDialog::takeLines();
    ASSERT_EQ(afterDay.size(), 2u);
    EXPECT_EQ(afterDay[1], Lang::text("DAY_SUMMARY_DAYS_LEFT", {Calendar::daysLeft() + 1}));
    EXPECT_FALSE(Calendar::showSummaryFlag());
}

// A text that only keeps what it is given, for the dialog and widget templates.
struct PlainText : engine::TextComponent {
    std::string value;
    const std::string& text() const override { return value; }
    void setText(std::string_view t) override { value = t; }
};

TEST_F(DayCycleTest, SummaryDialogListsTheLinesAndClosesAfterTheInterstitial) {
    engine::GameObject::create("Canvas");
    engine::Resources::addTemplate("Dialogs/DaySummaryDialog", [](engine::GameObject& root) {
        engine::GameObject* panel = engine::GameObject::create("insideBgr", &root);
        engine::GameObject* list = engine::GameObject::create("contents", panel);
        engine::GameObject::create("daySummaryItemTemplate", list)->addComponent<PlainText>();
    });
    Calendar::addToSummary("first");
    int closed = 0;
    DaySummaryDialog* dialog = DaySummaryDialog::show([&] { ++closed; });
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> shown;
    for (auto* text : dialog->contents->getComponentsInChildren<PlainText>(false)) shown.push_back(text->value);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "- first");

    // Without advertising the interstitial request completes at once; the panel shrinks first.
    dialog->onCloseClick();
    EXPECT_EQ(closed, 0);
    engine::FrameLoop::runFrames(40);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine::GameObject::find("Canvas/DaySummaryDialog"), nullptr);
}

TEST_F(DayCycleTest, CalendarWidgetShowsDaysYearAndLawBadge) {
    engine::GameObject* root = engine::GameObject::create("Calendar");
    engine::GameObject* badge = engine::GameObject::create("LawBadge", root);
    auto* days = engine::GameObject::create("days", root)->addComponent<PlainText>();
    auto* year = engine::GameObject::create("year", root)->addComponent<PlainText>();
    auto* law = engine::GameObject::create("lawDays", badge)->addComponent<PlainText>();
    Calendar::setLastLawDay(Calendar::daysLeft());
    root->setActive(false);
    auto* calendar = root->addComponent<Calendar>();
    calendar->daysLeftText = days;
    calendar->yearText = year;
    calendar->LawBadgeText = law;
    root->setActive(true);
    EXPECT_EQ(Calendar::instance, calendar);
    EXPECT_EQ(days->value, std::to_string(Calendar::daysLeft()));
    EXPECT_EQ(year->value, std::to_string(commonParams()["firstElectionYear"].i()));
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(law->value, std::to_string(commonParams()["nextLawDay"].i()));
    Calendar::passDay();
    EXPECT_EQ(days->value, std::to_string(Calendar::daysLeft()));
    EXPECT_EQ(law->value, std::to_string(commonParams()["nextLawDay"].i() - 1));
    Calendar::setDaysLeft(Calendar::lastLawDay() - commonParams()["nextLawDay"].i());
    EXPECT_FALSE(badge->activeSelf());
}

TEST_F(DayCycleTest, SkippingADayCostsVotesEverywhere) {
    engine::GameObject* root = engine::GameObject::create("Calendar");
    auto* calendar = root->addComponent<Calendar>();
    const float before = CurrentGame::parties()["votes"]["AUP"].n();
    onlyRival("KLP", 0.0f, {});
    calendar->onPassDayClick();
    EXPECT_LT(CurrentGame::parties()["votes"]["AUP"].n(), before);
    EXPECT_EQ(Calendar::daysLeft(), commonParams()["totalDays"].i() - 1);
    EXPECT_NE(std::find(analytics.events.begin(), analytics.events.end(), "day_skip"), analytics.events.end());
}

}  // namespace
}  // namespace vorn::test

namespace vorn::test {
namespace {

class DayCycleLayoutTest : public DayCycleTest {};

TEST_F(DayCycleLayoutTest, BuiltInSummaryDialogClosesThroughItsButton) {
    engine::Resources::clear();
    engine::GameObject* canvas = engine::UiFactory::canvas("Canvas");
    Calendar::addToSummary("first");
    CurrentGame::partyLogo = std::make_shared<engine::Sprite>();
    int closed = 0;
    DaySummaryDialog* dialog = DaySummaryDialog::show([&] { ++closed; });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->gameObject().parent(), canvas);
    EXPECT_EQ(dialog->logoImage->getComponent<engine::Image>()->sprite, CurrentGame::partyLogo);
    CurrentGame::partyLogo.reset();
    EXPECT_EQ(dialog->contents->childCount(), 3);  // the hidden template and two lines
    engine::FrameLoop::runFrames(30);
    EXPECT_FLOAT_EQ(dialog->insideBgr->transform().localScale().x, 1.0f);
    canvas->findDescendant("closeButton")->getComponent<engine::Button>()->click();
    engine::FrameLoop::runFrames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(canvas->findDescendant("DaySummaryDialog"), nullptr);
}

TEST_F(DayCycleLayoutTest, CalendarWidgetSkipsTheDayFromItsButton) {
    engine::GameObject* canvas = engine::UiFactory::canvas("Canvas");
    Calendar* calendar = DaySummaryLayout::createCalendar(*canvas);
    EXPECT_EQ(Calendar::instance, calendar);
    EXPECT_EQ(calendar->daysLeftText->text(), std::to_string(Calendar::daysLeft()));
    EXPECT_EQ(calendar->yearText->text(), std::to_string(Calendar::electionPeriodYear(-1)));
    // No law vote yet: no badge.
    EXPECT_FALSE(calendar->LawBadgeText->gameObject().parent()->activeSelf());
    const int before = Calendar::daysLeft();
    canvas->findDescendant("passDayButton")->getComponent<engine::Button>()->click();
    EXPECT_EQ(Calendar::daysLeft(), before - 1);
    EXPECT_EQ(calendar->daysLeftText->text(), std::to_string(before - 1));
}

}  // namespace
}  // namespace vorn::test
