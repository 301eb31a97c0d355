/*
 * Checks the rally's rules as plain values, with no scene: how a level's sets add up, how
 * out-of-range levels are raised, which crowd states a mood allows, and how the score climbs and
 * is written. The level gives the number of icons, which fixes the share each one is worth.
 * RallyScore then counts right answers towards a hundred.
 */
#include "minigames/rally/miting_rules.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(MitingRulesTest, SetsGrowByOneAndEachIconIsWorthItsShare) {
    struct Case {
        int count;
        int items;
        int total;
    };
    // Three sets starting at 4 icons hold 4 + 5 + 6 = 15, so one icon is worth 6.67 and the last
    // set has 4 + 3 - 1 = 6.
    for (const Case& c : {Case{3, 4, 15}, Case{1, 1, 1}, Case{5, 6, 40}, Case{4, 1, 10}}) {
        MeetingLevel level;
        level.count = c.count;
        level.items = c.items;
        EXPECT_EQ(level.totalItemCount(), c.total) << c.count << "x" << c.items;
        EXPECT_FLOAT_EQ(level.itemUnit(), 100.0f / static_cast<float>(c.total));
        EXPECT_EQ(level.setSize(c.count - 1), c.items + c.count - 1);
    }
}

TEST(MitingRulesTest, LevelsBelowOneSetOrIconArePlayedAsOne) {
    const MeetingLevel level =
        MeetingLevel::fromJson(JsonNode::parse(R"({"count": 0, "items": -2, "speed": 12})").document.value());
    EXPECT_EQ(level.count, 1);
    EXPECT_EQ(level.items, 1);
    EXPECT_EQ(level.totalItemCount(), 1);
}

TEST(MitingRulesTest, MoodPicksTheCrowdStates) {
    struct Case {
        float mood;
        int start;
        int end;
    };
    // A bound falls to the lower band: 80 gives 2 to 4, 81 gives 3 to 5. Moods outside 0 to 100
    // take the end bands.
    for (const Case& c : {Case{81, 3, 5}, Case{80, 2, 4}, Case{61, 2, 4}, Case{60, 1, 3}, Case{50, 1, 3},
                          Case{40, 0, 2}, Case{21, 0, 2}, Case{20, -1, 1}, Case{10.5f, -1, 1}, Case{10, -1, 0},
                          Case{-30, -1, 0}, Case{250, 3, 5}}) {
        const MoodRange range = moodRange(c.mood);
        EXPECT_EQ(range.rangeStart, c.start) << c.mood;
        EXPECT_EQ(range.rangeEnd, c.end) << c.mood;
    }
}

TEST(MitingRulesTest, AFlawlessRallyEndsAtExactlyAHundredAndOneMissLeavesItBelow) {
    for (int total = 1; total <= 60; ++total) {
        RallyScore score(total);
        for (int i = 0; i < total - 1; ++i) score.right();
        // With a single icon there is no step before the last: the score is still 0, so the check
        // starts at two.
        if (total > 1) EXPECT_LT(score.percent(), 100.0f) << total;
        score.right();
        // Exact equality is meant: summing a rounded share such as 100 / 3 could stop just short
        // of the full bar.
        EXPECT_EQ(score.percent(), 100.0f) << total;
        score.right();
        EXPECT_EQ(score.percent(), 100.0f) << "never above the bar";
    }
}

TEST(MitingRulesTest, PercentLabelsCarryTwoDecimals) {
    EXPECT_EQ(percentLabel(100.0f / 15), "%6.67");
    EXPECT_EQ(percentLabel(100), "%100.00");
    EXPECT_EQ(percentLabel(0), "%0.00");
}

}  // namespace
}  // namespace vorn
