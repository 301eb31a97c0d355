/*
 * Checks the pure scoring, pacing and clock functions of TvRules by plain calls, with no scene
 * loaded.
 */
#include "minigames/tv/tv_rules.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(TvRulesTest, AnAnswerIsWorthLessTheHigherItsBubbleHasRisen) {
    EXPECT_FLOAT_EQ(TvRules::vote(9, 1.5f), 9);
    // Halfway between full value at 1.5 and none at 4: (4 - 2.75) / 2.5 = 0.5, so 9 gives 4.5.
    EXPECT_FLOAT_EQ(TvRules::vote(9, 2.75f), 4.5f);
    EXPECT_FLOAT_EQ(TvRules::vote(9, 4), 0);
}

TEST(TvRulesTest, QuestionsComeFasterAsTheShowGoesOn) {
    EXPECT_FLOAT_EQ(TvRules::gapMin(0), 1);
    EXPECT_FLOAT_EQ(TvRules::gapMax(0), 2);
    EXPECT_FLOAT_EQ(TvRules::gapMin(0.75f), 0.3f);
    EXPECT_FLOAT_EQ(TvRules::gapMax(0.75f), 0.5f);
    // Past 0.75 the gaps stay at their floor.
    EXPECT_FLOAT_EQ(TvRules::gapMin(3), 0.3f);
    EXPECT_FLOAT_EQ(TvRules::gapMax(3), 0.5f);
}

TEST(TvRulesTest, TheClockShowsMinutesSecondsAndHundredthsOfWhatIsLeft) {
    EXPECT_EQ(TvRules::timeText(60), "01:00:00");
    EXPECT_EQ(TvRules::timeText(75.5f), "01:15:50");
    EXPECT_EQ(TvRules::timeText(9.25f), "00:09:25");
    EXPECT_EQ(TvRules::timeText(-2), "00:00:00");
}

}  // namespace
}  // namespace vorn
