/*
 * Checks the record of survey results that grows as days pass. Tests advance the game with
 * nextDay() and then look at it in two ways: points() is the raw record with one entry for a day,
 * and series() turns it into shares by party for a chart. The raw entry holds only the cities
 * surveyed since the one before, so series() has to carry a city's last survey forward.
 */
#include "state/poll_history.h"

#include <gtest/gtest.h>

#include "state/calendar.h"
#include "state/current_game.h"
#include "tests/state/rules/rules_fixture.h"

namespace vorn::test {
namespace {

class PollHistoryTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        newGame("AUP");
        // The counter starts at the full length, so the first nextDay() is recorded as day 1.
        Calendar::setDaysLeft(commonParams()["totalDays"].i());
    }
};

TEST_F(PollHistoryTest, EachPassedDayAddsOnePointWithTheNationalSurvey) {
    EXPECT_EQ(PollHistory::points().count(), 0);
    for (int day = 1; day <= 3; ++day) {
        CurrentGame::nextDay();
        ASSERT_EQ(PollHistory::points().count(), day);
    }
    const auto series = PollHistory::series("");
    ASSERT_EQ(series.size(), 3u);
    EXPECT_EQ(series.front().day, 1);
    EXPECT_EQ(series.back().day, 3);
    EXPECT_EQ(series.back().shares.size(), CurrentGame::getVotes("", true).keys().size());
    EXPECT_FLOAT_EQ(series.back().shares.at("AUP"), CurrentGame::getVotes("", true)["AUP"].n());
}

TEST_F(PollHistoryTest, ACitySurveyStandsOverTheDaysAfterIt) {
    // Every city is surveyed when the game starts, on the first day.
    CurrentGame::nextDay();
    EXPECT_EQ(PollHistory::points()[0]["cities"].count(), CurrentGame::Map().count());
    // The share is raised before the new survey, so that its result lies above the one of the
    // first day; the strict comparison with series[0] needs that gap.
    CurrentGame::AddVotes(100.0f, 100.0f, "ADANA");
    CurrentGame::makeSurvey("ADANA", nullptr);
    const float surveyed = CurrentGame::getVotes("ADANA", true)["AUP"].n();
    CurrentGame::nextDay();
    CurrentGame::nextDay();
    // No survey was made before the third point, so it holds no cities, yet series[2] must still
    // give the value surveyed before the second.
    EXPECT_EQ(PollHistory::points()[2]["cities"].count(), 0);
    const auto series = PollHistory::series("ADANA");
    ASSERT_EQ(series.size(), 3u);
    EXPECT_LT(series[0].shares.at("AUP"), surveyed);
    EXPECT_FLOAT_EQ(series[1].shares.at("AUP"), surveyed);
    EXPECT_FLOAT_EQ(series[2].shares.at("AUP"), surveyed);
}

TEST_F(PollHistoryTest, AnOldSaveWithoutTheHistoryStartsItOnItsNextDayAndANewPeriodEmptiesIt) {
    CurrentGame::json().remove("pollHistory");
    EXPECT_TRUE(PollHistory::series("").empty());
    CurrentGame::nextDay();
    EXPECT_EQ(PollHistory::series("").size(), 1u);
    CurrentGame::nextPeriod();
    EXPECT_TRUE(PollHistory::series("").empty());
}

}  // namespace
}  // namespace vorn::test
