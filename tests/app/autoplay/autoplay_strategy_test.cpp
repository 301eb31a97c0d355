/*
 * Checks which move the autoplay chooses for a given state of the game, and on which screen it
 * makes it. The tests change the current game through its static setters, then compare the shared
 * strategy's move with the goal given at the headquarters and the plan given on the map. A
 * strategy object remembers what it was asked and which actions settled, so the order of the calls
 * matters.
 */
#include "app/autoplay/autoplay_strategy.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/support/game_fixture.h"

namespace vorn::test {
namespace {

using Action = MapBot::Action;
using Goal = HqBot::Goal;
using Kind = CampaignMove::Kind;

// Every test starts from the same ground: a new KLP game in ANKARA, a national survey made today
// and an equal survey share of 10 in each city. A case then changes only the state it is about.
class AutoplayStrategyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame("KLP");
        CurrentGame::json()["nationalSurveyLastDay"] = Calendar::daysLeft();
        for (const std::string& city : CurrentGame::Map().keys()) setSurvey(city, 10);
        CurrentGame::setCity("ANKARA");
    }
    static void setSurvey(const std::string& city, float share) {
        CurrentGame::Map()[city]["survey"][CurrentGame::partyShortName()] = share;
    }
    // Static, so that the lambdas of the case table can call it without capturing anything.
    static int common(const char* key) { return ContentsData::commonParams()[key].i(); }
};

// The balance tool plays CampaignStrategy's moves on the rules; the bot must make the very
// same move, each on the screen that makes it.
TEST_F(AutoplayStrategyTest, TheBotMakesTheSharedStrategysMoveOnTheScreenThatMakesIt) {
    struct Case {
        const char* name;
        std::function<void()> setUp;
        Kind kind;
    };
    const Case cases[] = {
        {"no money: the debate, never tried", [] { CurrentGame::setBudget(0); }, Kind::Tv},
        {"money: the legal room, to try the law", [] { CurrentGame::setBudget(5000); }, Kind::Room},
        {"a week-old survey", [] {
             CurrentGame::setBudget(100);
             // Days left count down, so an earlier day has the larger number: with 20 days left
             // now, a week ago it was 27.
             CurrentGame::json()["nationalSurveyLastDay"] = Calendar::daysLeft() + 7;
         }, Kind::NationalSurvey},
        {"money for a play in town: the rally, never tried", [] { CurrentGame::setBudget(150); }, Kind::Meeting},
        {"only a press announcement left in town", [] {
             // Counted from the strategy's own reserve, so the case still leaves 15 to spend if
             // that figure changes. The used-up mini games rule out the rally.
             CurrentGame::setBudget(AutoplayStrategy::reserve() + 15);
             CurrentGame::setMiniGamesPlayedThisDay(common("maxMiniGamesPerDay"));
         }, Kind::News},
        {"the town done: a trip", [] {
             // The same budget as in the rally case; only the three daily limits, all reached,
             // turn the move into a trip.
             CurrentGame::setBudget(150);
             CurrentGame::setMiniGamesPlayedThisDay(common("maxMiniGamesPerDay"));
             CurrentGame::setEventsDoneThisDay(common("maxCityEventsPerDay"));
             CurrentGame::setBuildingsDoneThisDay(common("maxBuildingsPerDay"));
         }, Kind::Travel},
    };
    for (const Case& c : cases) {
        // Each row needs a new game, or the budget and daily counts of the row before would leak
        // into it. The test framework also calls SetUp before the first row and TearDown after the
        // last, so both must bear being run twice in a row.
        SetUp();
        c.setUp();
        // One strategy per screen, because asking changes what a strategy remembers: the map's
        // answer must not depend on the question put at the headquarters.
        AutoplayStrategy hq;
        AutoplayStrategy map;
        // Played once, the debate is no longer tried for its own sake, except in the first case.
        if (c.kind != Kind::Tv) {
            hq.noteAction({"tv", "", "", 50.0f, std::nullopt});
            map.noteAction({"tv", "", "", 50.0f, std::nullopt});
        }
        const CampaignMove move = hq.shared().next();
        ASSERT_EQ(move.kind, c.kind) << c.name;
        const Goal goal = hq.nextAtHq();
        const MapPlan plan = map.nextOnMap();
        // Each move belongs to one screen, and the other must send the bot there. For a rally the
        // headquarters answer Map and the map answers Meeting; for the debate they answer Tv and
        // Back.
        switch (move.kind) {
            case Kind::Tv: EXPECT_EQ(goal, Goal::Tv) << c.name; break;
            case Kind::Room:
                EXPECT_EQ(goal, Goal::BuildRoom) << c.name;
                EXPECT_EQ(hq.roomToBuild(), move.item) << c.name;
                break;
            default: EXPECT_EQ(goal, Goal::Map) << c.name << ": made on the map";
        }
        switch (move.kind) {
            case Kind::Tv:
            case Kind::Room: EXPECT_EQ(plan.action, Action::Back) << c.name << ": made at the headquarters"; break;
            case Kind::NationalSurvey: EXPECT_EQ(plan.action, Action::NationalSurvey) << c.name; break;
            case Kind::Meeting: EXPECT_EQ(plan.action, Action::Meeting) << c.name; break;
            case Kind::Travel: EXPECT_EQ(plan.action, Action::Travel) << c.name; break;
            // An announcement takes two steps: the map only opens the city, and the city plan then
            // names the line to announce.
            case Kind::News:
                EXPECT_EQ(plan.action, Action::ShowCity) << c.name;
                EXPECT_EQ(map.cityPlan().kind, CityBot::Plan::Kind::Announce) << c.name;
                EXPECT_EQ(map.cityPlan().line, move.item) << c.name;
                break;
            default: ADD_FAILURE() << c.name;
        }
        if (plan.action != Action::Back && plan.action != Action::NationalSurvey) EXPECT_EQ(plan.city, move.city) << c.name;
        TearDown();
    }
}

TEST_F(AutoplayStrategyTest, AMoveTheGameDidNotTakeGivesWayToTheNextForThatDay) {
    CurrentGame::setBudget(0);
    AutoplayStrategy strategy;
    EXPECT_EQ(strategy.nextAtHq(), Goal::Tv);
    // Asked again with nothing changed, it may still be under way; asked again and again, the
    // game refused it.
    EXPECT_EQ(strategy.nextAtHq(), Goal::Tv);
    Goal goal = Goal::Tv;
    // The exact number of repeats is left open: with the two asks above, the strategy has ten in
    // all to give up the debate.
    for (int i = 0; i < 8 && goal == Goal::Tv; ++i) goal = strategy.nextAtHq();
    EXPECT_EQ(goal, Goal::PassDay);
    Calendar::setDaysLeft(Calendar::daysLeft() - 1);
    EXPECT_EQ(strategy.nextAtHq(), Goal::Tv) << "a new day";
    // A settled action is progress: the same move may follow.
    strategy.noteAction({"tv", "", "", 80.0f, std::nullopt});
    EXPECT_EQ(strategy.nextAtHq(), Goal::Tv);
    Calendar::setDaysLeft(0);
    EXPECT_EQ(strategy.nextAtHq(), Goal::Wait) << "the days are over";
}

}  // namespace
}  // namespace vorn::test
