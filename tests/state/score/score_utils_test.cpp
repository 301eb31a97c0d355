/*
 * Checks how shares and recorded score data turn into score lines and a total. A case sets the
 * party's share, marks it as the start, then changes the share or adds counted tags and reads the
 * lines back. The order matters: the bonus is measured from the share that stood when
 * setStartVotes ran.
 */
#include <gtest/gtest.h>

#include "state/score_utils.h"
#include "tests/state/wallet/wallet_fixture.h"

namespace vorn::test {
namespace {

class ScoreTest : public WalletTest {
protected:
    static void setShare(float share) { CurrentGame::parties()["votes"][CurrentGame::partyShortName()] = share; }
    // Gives the first line with this tag, or nullptr. The pointer leads into the caller's vector,
    // so it holds only while that vector lives unchanged.
    static const ScoreLine* line(const std::vector<ScoreLine>& lines, const std::string& tag) {
        for (const auto& l : lines) {
            if (l.tag == tag) return &l;
        }
        return nullptr;
    }
};

TEST_F(ScoreTest, LinesFollowScoreDataAndAddUpToTheTotal) {
    setShare(30.0f);
    ScoreUtils::setStartVotes();
    ScoreUtils::addData("meetingPerfect", 2);
    ScoreUtils::addData("meetingPerfect", 1);
    ScoreUtils::addData("notAScoreTag", 50);
    // The share rises from 30 to 42.5, so the votes line is 42.5 * 100 = 4250 and the bonus counts
    // the gain of 12.5. The two meetingPerfect entries add up to 3.
    setShare(42.5f);

    const std::vector<ScoreLine> lines = ScoreUtils::scoreLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].tag, "votes");
    EXPECT_EQ(lines[0].score, 4250);
    EXPECT_EQ(lines[0].title, Lang::text("SCORE_VOTES"));
    EXPECT_EQ(lines[1].tag, "votesBonus");
    EXPECT_EQ(lines[1].score, ScoreUtils::lineScore(12.5f, ContentsData::json()["scoreData"]["votesBonus"]["multiplier"].n()));
    EXPECT_EQ(lines[2].tag, "meetingPerfect");
    EXPECT_EQ(lines[2].score, ScoreUtils::lineScore(3.0f, 0.5f));
    EXPECT_EQ(line(lines, "notAScoreTag"), nullptr);
    EXPECT_FLOAT_EQ(ScoreUtils::scoreTotal(), static_cast<float>(lines[0].score + lines[1].score + lines[2].score));
}

TEST_F(ScoreTest, ALowerShareGivesABonusOfZeroAndRoundingIsHalfToEven) {
    setShare(40.0f);
    ScoreUtils::setStartVotes();
    // The share falls by 5, yet the bonus line stays in the list with 0 instead of a negative
    // score.
    setShare(35.0f);
    const std::vector<ScoreLine> lines = ScoreUtils::scoreLines();
    ASSERT_NE(line(lines, "votesBonus"), nullptr);
    EXPECT_EQ(line(lines, "votesBonus")->score, 0);
    // The factor 100 is part of lineScore: 0.125 * 2 * 100 = 25.
    EXPECT_EQ(ScoreUtils::lineScore(0.125f, 0.2f * 10.0f), 25);
    EXPECT_EQ(ScoreUtils::lineScore(0.005f, 1.0f), 0) << "0.5 rounds to the even 0";
    EXPECT_EQ(ScoreUtils::lineScore(0.015f, 1.0f), 2) << "1.5 rounds to the even 2";

    ScoreUtils::setScoresData(JsonNode::object());
    EXPECT_EQ(ScoreUtils::scoreLines().size(), 1u) << "without startVotes no bonus line";
}

TEST_F(ScoreTest, TheTotalKeepsSevenSignificantDigits) {
    ScoreUtils::setScoreTotal(123456789.0f);
    EXPECT_FLOAT_EQ(ScoreUtils::scoreTotal(), 123456800.0f);
    ScoreUtils::setScoreTotal(4250.0f);
    EXPECT_FLOAT_EQ(ScoreUtils::scoreTotal(), 4250.0f);
}

}  // namespace
}  // namespace vorn::test
