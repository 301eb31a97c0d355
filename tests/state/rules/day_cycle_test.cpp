/*
 * Tests what happens when a day or a period passes. CurrentGame::nextDay is called directly where
 * the rules are meant, such as rival visits, building income and salaries, while Calendar::passDay
 * is used where the countdown, the next scene or the random-event check matters. The tests usually
 * narrow the rivals with onlyRival first, so that vote changes have a known cause. Results are
 * read from the game document, DayReport::last(), the recorded analytics and the pending scene
 * name.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/analytics_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/day_report.h"
#include "state/election_day.h"
#include "state/random_events.h"
#include "state/stocks.h"
#include "tests/state/rules/day_cycle_fixture.h"

namespace vorn::test {
namespace {

TEST_F(DayCycleTest, PassingADayCountsDownAndResetsTheCounters) {
    ASSERT_EQ(Calendar::daysLeft(), commonParams()["totalDays"].i());
    CurrentGame::setMiniGamesPlayedThisDay(2);
    CurrentGame::setExtraTaxThisDay(1);
    // Both daily counters were set to nonzero values above, so the zeros below can only come from
    // this call.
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
    // A day with nothing to tell does not even create the summary field, so readers must expect it
    // to be missing.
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
        // One new city a day until the three allowed ones are used up: 1, 2, 3, 3, 3. Days 4 and 5
        // show that no city is visited twice.
        const int expected = std::min(day, 3);
        ASSERT_EQ(visits.count(), expected) << "day " << day;
        if (day <= 3) {
            // The visit list is in order of visiting, so the newest city on day 2 is entry 1.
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

TEST_F(DayCycleTest, TargetedRivalsVisitWhereAVisitGainsThemMostAndRandomOnesDraw) {
    const std::vector<std::string> cities = {"ADANA", "VAN", "İSTANBUL"};
    onlyRival("KLP", 100.0f, cities);
    // What a visit is worth to the rival: the votes still missing up to the limit, times the
    // city's effect. With made-up numbers, a limit of 100, 40 votes and an effect of 0.5 give 30.
    const auto gain = [](const std::string& city) {
        const JsonNode record = CurrentGame::Map()[city];
        return (commonParams()["maxVotesLimit"].n() - record["votes"]["KLP"].n()) * record["effect"].n();
    };
    std::vector<std::string> byGain = cities;
    std::stable_sort(byGain.begin(), byGain.end(), [&](const auto& a, const auto& b) { return gain(a) > gain(b); });
    ContentsData::json()["commonParams"]["rivalStrategy"] = "targeted";
    // A snapshot from before any visit, which the random part at the end starts from again for
    // each seed.
    const JsonNode start = CurrentGame::json().deepCopy();

    std::vector<std::string> targeted;
    for (int day = 0; day < 3; ++day) {
        // The order by gain of the cities not yet visited, taken before each visit.
        std::vector<std::string> left;
        for (const auto& city : cities) {
            if (std::find(targeted.begin(), targeted.end(), city) == targeted.end()) left.push_back(city);
        }
        // Worked out before nextDay, because the visit raises the rival's votes in that city and
        // so changes the gains being compared.
        const auto best = *std::max_element(left.begin(), left.end(), [&](const auto& a, const auto& b) { return gain(a) < gain(b); });
        CurrentGame::nextDay();
        ASSERT_EQ(DayReport::last().visits.size(), 1u);
        EXPECT_EQ(DayReport::last().visits[0].party, "KLP");
        EXPECT_EQ(DayReport::last().visits[0].city, best) << "day " << day;
        targeted.push_back(DayReport::last().visits[0].city);
    }
    // The first visit must also match the order sorted before any day passed, which ties the
    // loop's own calculation to the starting state.
    EXPECT_EQ(targeted[0], byGain[0]);
    CurrentGame::nextDay();
    EXPECT_TRUE(DayReport::last().visits.empty()) << "every allowed city visited";

    // The even draw over the same cities does not always open with the best one.
    ContentsData::json()["commonParams"]["rivalStrategy"] = "random";
    std::set<std::string> firsts;
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // A fresh deep copy for each seed keeps start unchanged; otherwise one round's visit would
        // still be there in the next round.
        CurrentGame::setJson(start.deepCopy());
        engine::Random::seed(seed);
        CurrentGame::nextDay();
        ASSERT_EQ(DayReport::last().visits.size(), 1u);
        firsts.insert(DayReport::last().visits[0].city);
    }
    // Twelve fixed seeds have to give at least two different opening cities, which a strategy that
    // picks the best city could not do from one starting state.
    EXPECT_GT(firsts.size(), 1u);
}

TEST_F(DayCycleTest, TheDayReportHoldsTheBuildingsGainCityByCity) {
    // With the rivals kept at home, the change in the player's national votes comes from the
    // player's own side alone, so it can be compared with the report.
    onlyRival("KLP", 0.0f, {});
    const float before = CurrentGame::parties()["votes"]["AUP"].n();
    CurrentGame::nextDay();
    const DayReport& day = DayReport::last();
    // The report has an entry for each city on the map, also for those that gain nothing.
    ASSERT_EQ(day.buildings.size(), CurrentGame::Map().keys().size());
    float sum = 0.0f;
    for (const BuildingGain& gain : day.buildings) {
        sum += gain.national;
        if (gain.city != "ANKARA") EXPECT_EQ(gain.national, 0.0f) << gain.city << " has no office";
    }
    EXPECT_GT(sum, 0.0f);
    // The city gains must add up to the national change; the tolerance covers float rounding over
    // the many small additions.
    EXPECT_NEAR(sum, CurrentGame::parties()["votes"]["AUP"].n() - before, 1e-4f);
    EXPECT_EQ(day.income, ContentsData::jsonMap()["cityItemsEffects"]["office"]["budget"][0].i());
    EXPECT_EQ(day.salaries, CurrentGame::employeeBudget());
}

TEST_F(DayCycleTest, BuildingsPayAndStaffCostsEveryDay) {
    onlyRival("KLP", 0.0f, {});
    placeRooms({"halkla", "yardimci"});
    const int before = CurrentGame::budget();
    const float ankaraBefore = CurrentGame::Map()["ANKARA"]["votes"]["AUP"].n();
    CurrentGame::nextDay();
    const JsonNode effects = ContentsData::jsonMap()["cityItemsEffects"]["office"];
    // Income and salaries are settled on the same day. The two rooms cost 8 each, so the budget
    // moves by the office's income minus 16.
    EXPECT_EQ(CurrentGame::budget(), before + effects["budget"][0].i() - (8 + 8));
    // Office votes plus the staff's drift in the office city, staff's drift alone elsewhere.
    EXPECT_GT(CurrentGame::Map()["ANKARA"]["votes"]["AUP"].n(), ankaraBefore);
    // The budget is kept as text in the document even after arithmetic on it, and code reading the
    // raw node has to allow for that.
    EXPECT_TRUE(CurrentGame::json()["budget"].isString());
}

TEST_F(DayCycleTest, TheDaysIncomeAndSalariesReachTheMoneyCounterAsTheyAreWritten) {
    onlyRival("KLP", 0.0f, {});
    placeRooms({"halkla", "yardimci"});
    const int before = CurrentGame::budget();
    const int income = ContentsData::jsonMap()["cityItemsEffects"]["office"]["budget"][0].i();
    std::vector<int> shown;
    // The listener reads the budget at the moment of each change, so both the order and the values
    // in between are tested: income first, then 16 less for the salaries.
    Stocks::setChangeListener([&shown] { shown.push_back(Stocks::budget()); });
    CurrentGame::nextDay();
    // The listener refers to a local vector and must not outlive this test.
    Stocks::setChangeListener(nullptr);
    EXPECT_EQ(shown, (std::vector<int>{before + income, before + income - (8 + 8)}));
}

TEST_F(DayCycleTest, LowMoneyIsReported) {
    CurrentGame::setBudget(-20);
    CurrentGame::nextDay();
    // Looked for anywhere in the list, as the position among the day's other events is not part of
    // the rule.
    EXPECT_NE(std::find(analytics.events.begin(), analytics.events.end(), "budget_below_5"), analytics.events.end());
}

TEST_F(DayCycleTest, BoardDayLoadsTheBoardInsteadOfARandomEvent) {
    const int boardDay = commonParams()["boardDays"][0].i();
    // One day above the board day, so that passing a day lands exactly on it.
    Calendar::setDaysLeft(boardDay + 1);
    loadScene("Map");
    Calendar::passDay();
    EXPECT_EQ(engine::SceneManager::pendingSceneName(), "Board");
    EXPECT_EQ(randomChecks, 0);
    // The day after the board day is an ordinary one, and the random-event check runs again.
    Calendar::passDay();
    EXPECT_EQ(randomChecks, 1);
}

TEST_F(DayCycleTest, LeavingTheHubForTheBoardOrTheElectionLeavesTheDaysSummaryDue) {
    struct Case {
        const char* name;
        int daysLeft;
        const char* next;
    };
    // Both rows leave the map in different ways: the first reaches a board day, the second runs
    // out of days.
    const Case cases[] = {
        {"board day", commonParams()["boardDays"][0].i() + 1, "Board"},
        {"last day on the map", 1, "HQ"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calendar::setDaysLeft(c.daysLeft);
        // Empties what the previous case left, so that entry 0 below is the one added in this
        // round.
        Calendar::clearSummary();
        loadScene("Map");
        Calendar::addToSummary("held a rally");
        Calendar::passDay();
        EXPECT_EQ(engine::SceneManager::pendingSceneName(), c.next);
        // The flag has to stay set: the player is taken away before the summary could be shown,
        // and it is still owed on return.
        EXPECT_TRUE(Calendar::showSummaryFlag());
        EXPECT_EQ(CurrentGame::json()["daySummary"][0].str(), "held a rally");
    }
}

TEST_F(DayCycleTest, MiniGameScreensOnlyCountTheDay) {
    loadScene("Meeting");
    // The same countdown that opens the board from the map; here it must neither change the scene
    // nor run the random-event check.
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
    // On the map the last day only sends the player to headquarters; the election does not start
    // until a day is passed there.
    EXPECT_EQ(ElectionDay::state(), ElectionStates::NONE);

    // Set back to one day so that the same last step is taken again, this time from headquarters.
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
    // Two periods after 2023 the year is 2033, so each period adds five years.
    EXPECT_EQ(Calendar::electionPeriodYear(-1), 2033);
    EXPECT_EQ(Calendar::daysLeft(), commonParams()["totalDays"].i());
    // Days count down, so a last law day of 1000 lies far in the past and does not hold back the
    // first law of the new period.
    EXPECT_EQ(Calendar::lastLawDay(), 1000);
    EXPECT_EQ(CurrentGame::extraTaxThisPeriod(), 0);
    EXPECT_TRUE(CurrentGame::json()["scoresData"].HasField("startVotes"));
}

TEST_F(DayCycleTest, LawVoteSpacing) {
    const int spacing = commonParams()["nextLawDay"].i();
    EXPECT_TRUE(Calendar::lawVoteAllowed());
    // A law voted today blocks the next one. Because days count down, the wait is over once
    // daysLeft has dropped by the full spacing, as the last two lines check.
    Calendar::setLastLawDay(Calendar::daysLeft());
    EXPECT_FALSE(Calendar::lawVoteAllowed());
    Calendar::setDaysLeft(Calendar::daysLeft() - spacing);
    EXPECT_TRUE(Calendar::lawVoteAllowed());
}

}  // namespace
}  // namespace vorn::test
