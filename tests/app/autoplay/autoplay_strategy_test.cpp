#include "app/autoplay/autoplay_strategy.h"

#include <gtest/gtest.h>

#include <string>

#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/support/game_fixture.h"

namespace vorn::test {
namespace {

using Action = MapBot::Action;

class AutoplayStrategyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame();
        // A survey of today, so no national survey comes first.
        CurrentGame::json()["nationalSurveyLastDay"] = Calendar::daysLeft();
    }
    // Our share in every city's survey at the cap (nothing to gain), except the named ones.
    static void surveyEverywhere(float share) {
        for (const std::string& city : CurrentGame::Map().keys()) setShare(city, share);
    }
    static void setShare(const std::string& city, float share) {
        CurrentGame::Map()[city]["survey"][CurrentGame::partyShortName()] = share;
    }
    static float cap() { return ContentsData::commonParams()["maxVotesLimit"].n(); }
};

TEST_F(AutoplayStrategyTest, TheMostPopulousWeakCityWinsUntilItHasBeenWorkedOver) {
    surveyEverywhere(cap());
    setShare("İSTANBUL", 10);
    setShare("BAYBURT", 10);
    EXPECT_EQ(AutoplayStrategy::bestCity(), "İSTANBUL");
    // Events held there this period divide its worth.
    JsonNode event = JsonNode::object();
    event.add("name", "meeting");
    event.add("count", 999);
    CurrentGame::setCityEvent("İSTANBUL", event);
    EXPECT_EQ(AutoplayStrategy::bestCity(), "BAYBURT");
    setShare("BAYBURT", cap());
    EXPECT_EQ(AutoplayStrategy::bestCity(), "İSTANBUL");
}

TEST_F(AutoplayStrategyTest, ADayInTheCityTriesEachStepOnceThenTravelsWhereItCountsMore) {
    surveyEverywhere(cap());
    setShare("İSTANBUL", 10);
    setShare("BAYBURT", 10);
    CurrentGame::setCity("BAYBURT");
    CurrentGame::setBudget(5000);
    // Its last survey five days old: time for a new one.
    CurrentGame::Map()["BAYBURT"]["surveyLastDay"] = Calendar::daysLeft() + 5;
    AutoplayStrategy strategy;
    std::vector<Action> steps;
    for (int i = 0; i < 10; ++i) {
        const MapPlan plan = strategy.nextOnMap();
        steps.push_back(plan.action);
        if (plan.action == Action::Travel) EXPECT_EQ(plan.city, "İSTANBUL");
        if (plan.action == Action::Travel || plan.action == Action::Back) break;
    }
    const bool office = CurrentGame::getCityItems("BAYBURT", "office").isObject();
    // Untried (75 % expected), the shoot-out promises more votes per budget than the rally:
    // 18 × 0.5 / 25 against 26 × 0.5 / 40.
    JsonNode games = ContentsData::jsonMap()["miniGames"];
    games["meeting"]["effect"] = 26;
    games["meeting"]["price"] = 40;
    games["penalty"]["effect"] = 18;
    games["penalty"]["price"] = 25;
    std::vector<Action> expected = {Action::Penalty, Action::Meeting};
    if (!office) expected.push_back(Action::Office);
    expected.insert(expected.end(), {Action::ShowCity, Action::Survey, Action::Travel});
    EXPECT_EQ(steps, expected);
    // Everything has been tried today: the day is over on the map.
    EXPECT_EQ(strategy.nextOnMap().action, Action::Back);
    // A new day brings the same round again, led now by what paid better: a shoot-out that
    // brought little gives way to the rally.
    strategy.noteResult("penalty", 55);
    strategy.noteResult("meeting", 90);
    Calendar::setDaysLeft(Calendar::daysLeft() - 1);
    EXPECT_EQ(strategy.nextOnMap().action, Action::Meeting);
}

TEST_F(AutoplayStrategyTest, NoTripForACityWorthLittleMoreAndNothingBoughtIntoTheReserve) {
    surveyEverywhere(cap());
    setShare("İSTANBUL", 10);
    setShare("ANKARA", 10);
    CurrentGame::setCity("ANKARA");
    CurrentGame::setBudget(AutoplayStrategy::reserve());
    // The day's mini-games and city events are used up, so only the fare is left to pay, whatever
    // the content's prices of the rest.
    CurrentGame::setMiniGamesPlayedThisDay(ContentsData::commonParams()["maxMiniGamesPerDay"].i());
    CurrentGame::setEventsDoneThisDay(ContentsData::commonParams()["maxCityEventsPerDay"].i());
    AutoplayStrategy strategy;
    const float gain = AutoplayStrategy::cityValue("İSTANBUL") / AutoplayStrategy::cityValue("ANKARA");
    ASSERT_GT(gain, 1.5f) << "the shipped populations";
    EXPECT_EQ(strategy.nextOnMap().action, Action::Back) << "the fare would cut into the reserve";
    CurrentGame::setBudget(AutoplayStrategy::reserve() + AutoplayStrategy::menuPrice("gotoCity"));
    EXPECT_EQ(strategy.nextOnMap().action, Action::Travel);

    // İstanbul only 1.2 times as worth it: the populations' ratio r times its room under the cap.
    const float r = gain;
    setShare("İSTANBUL", cap() - 1.2f * (cap() - 10) / r);
    ASSERT_LT(AutoplayStrategy::cityValue("İSTANBUL"), 1.5f * AutoplayStrategy::cityValue("ANKARA"));
    AutoplayStrategy another;
    EXPECT_EQ(another.nextOnMap().action, Action::Back) << "not worth a day on the road";
}

TEST_F(AutoplayStrategyTest, AMiniGameThatLosesVotesIsDroppedAndTheDebateWaitsADay) {
    CurrentGame::setBudget(5000);
    AutoplayStrategy strategy;
    strategy.noteResult("meeting", 30);
    strategy.noteResult("meeting", 60);
    EXPECT_FALSE(strategy.worthPlaying("meeting")) << "45 on average: 2 × 45 − 100 < 0";
    EXPECT_EQ(strategy.nextOnMap().action, Action::Penalty);
    strategy.noteResult("penalty", 50);
    EXPECT_TRUE(strategy.worthPlaying("penalty"));

    // At the headquarters with the map's work done: a debate, and the next day a plain day.
    AutoplayStrategy hq;
    CurrentGame::setBudget(0);
    const int day = Calendar::daysLeft();
    EXPECT_EQ(hq.nextAtHq(), HqBot::Goal::Tv);
    EXPECT_EQ(hq.nextAtHq(), HqBot::Goal::PassDay);
    EXPECT_EQ(hq.nextAtHq(), HqBot::Goal::PassDay) << "a pass that did not go through is tried again";
    Calendar::setDaysLeft(day - 1);
    EXPECT_EQ(hq.nextAtHq(), HqBot::Goal::PassDay);
    Calendar::setDaysLeft(day - 2);
    EXPECT_EQ(hq.nextAtHq(), HqBot::Goal::Tv);
}

}  // namespace
}  // namespace vorn::test
