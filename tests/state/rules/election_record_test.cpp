// A finished count is settled once per period, also when the game was stopped between the
// profile's write and the slot's, and a loss leaves the profile alone.
#include <gtest/gtest.h>

#include <string>

#include "state/calendar.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/election_record.h"
#include "state/permanent.h"
#include "tests/state/rules/rules_fixture.h"

namespace vorn::test {
namespace {

class ElectionRecordTest : public RulesTest {
protected:
    void SetUp() override {
        RulesTest::SetUp();
        newGame("BYP");
        player = CurrentGame::partyShortName();
    }
    int won() const { return Permanent::json().SetGetField("elections")[player].i(); }
    std::string player;
};

TEST_F(ElectionRecordTest, AWinIsRecordedOncePerPeriod) {
    EXPECT_FALSE(ElectionRecord::counted());
    ElectionRecord::record(player);
    EXPECT_TRUE(ElectionRecord::counted());
    EXPECT_EQ(ElectionRecord::winner(), player);
    EXPECT_TRUE(CurrentGame::iAmTheRuler());
    EXPECT_EQ(won(), 1);
    ElectionRecord::record(player);
    ElectionRecord::record("SOMEONE_ELSE");
    EXPECT_EQ(won(), 1);
    EXPECT_TRUE(CurrentGame::iAmTheRuler());

    // The next period's election is another one.
    CurrentGame::nextPeriod();
    EXPECT_FALSE(ElectionRecord::counted());
    ElectionRecord::record(player);
    EXPECT_EQ(won(), 2);
}

TEST_F(ElectionRecordTest, AGameStoppedBeforeItsSlotWasWrittenDoesNotCountTheWinAgain) {
    ElectionRecord::prepare();
    // The slot as saved when the count began; the profile then takes the win.
    const JsonNode savedSlot = CurrentGame::json().deepCopy();
    ElectionRecord::record(player);
    ASSERT_EQ(won(), 1);
    CurrentGame::setJson(savedSlot);
    EXPECT_FALSE(ElectionRecord::counted());
    ElectionRecord::record(player);
    EXPECT_EQ(won(), 1);
    EXPECT_TRUE(CurrentGame::iAmTheRuler());
    EXPECT_TRUE(ElectionRecord::counted());
}

TEST_F(ElectionRecordTest, ALossTakesTheRuleAwayAndRecordsNothingInTheProfile) {
    CurrentGame::setIAmTheRuler(true);
    const int surveyDay = CurrentGame::getSurveyDay();
    Calendar::setDaysLeft(0);
    ElectionRecord::record("SOMEONE_ELSE");
    EXPECT_FALSE(CurrentGame::iAmTheRuler());
    EXPECT_EQ(won(), 0);
    EXPECT_EQ(ElectionRecord::winner(), "SOMEONE_ELSE");
    // A new national survey is made with the result.
    EXPECT_NE(CurrentGame::getSurveyDay(), surveyDay);
}

TEST_F(ElectionRecordTest, AWinOwesTheBalconyAcrossARestartUntilItHasRun) {
    ElectionRecord::record(player);
    // Before the next period the count is still to be shown, not the balcony.
    ElectionRecord::restoreBalcony();
    EXPECT_EQ(ElectionDay::state(), ElectionStates::NONE);
    CurrentGame::nextPeriod();
    ElectionRecord::restoreBalcony();
    EXPECT_EQ(ElectionDay::state(), ElectionStates::BALCONY);
    ElectionRecord::balconyDone();
    ElectionDay::state() = ElectionStates::NONE;
    ElectionRecord::restoreBalcony();
    EXPECT_EQ(ElectionDay::state(), ElectionStates::NONE);
}

TEST_F(ElectionRecordTest, ALossOwesNoBalcony) {
    ElectionRecord::record("SOMEONE_ELSE");
    CurrentGame::nextPeriod();
    ElectionRecord::restoreBalcony();
    EXPECT_EQ(ElectionDay::state(), ElectionStates::NONE);
}

}  // namespace
}  // namespace vorn::test
