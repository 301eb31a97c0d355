// The score buckets both stores count players in: floor semantics below zero, the held limits,
// and the count changes a new best makes.
#include "server/leaderboard_ranks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace vorn::server {
namespace {

TEST(LeaderboardRanks, BucketsFloorBelowZeroAndHoldTheirLimits) {
    struct Case {
        double score;
        std::int64_t fine;
        std::int64_t coarse;
    };
    const double limit = std::ldexp(1.0, 52);
    const Case cases[] = {
        {0, 0, 0},          {0.99, 0, 0},       {-0.5, -1, -1},
        {1023.9, 1023, 0},  {1024, 1024, 1},    {-1024, -1024, -1},
        {-1024.5, -1025, -2}, {1e17, std::int64_t(limit), std::int64_t(limit) / kCoarseSpan},
        {-1e17, -std::int64_t(limit), -std::int64_t(limit) / kCoarseSpan},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(fineBucket(c.score), c.fine);
        EXPECT_EQ(coarseBucket(c.score), c.coarse);
    }
    EXPECT_EQ(fineBucketHigh(fineBucket(1e17)), std::numeric_limits<double>::infinity());
    EXPECT_EQ(fineBucketHigh(fineBucket(-3.5)), -3.0);
}

TEST(LeaderboardRanks, ANewBestMovesOnlyTheBucketsItLeaves) {
    const LeaderboardWindow week{2, 1797811200};
    std::vector<BucketChange> changes;
    addBucketChanges(week, std::nullopt, 10.5, changes);  // first score: one of each span
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].change + changes[1].change, 2);

    changes.clear();
    addBucketChanges(week, 10.5, 10.9, changes);  // same buckets: nothing to count
    EXPECT_TRUE(changes.empty());

    changes.clear();
    addBucketChanges(week, 10.5, 12, changes);  // another point, the same coarse bucket
    orderBucketChanges(changes);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].bucket, 10);
    EXPECT_EQ(changes[0].change, -1);
    EXPECT_EQ(changes[1].bucket, 12);
    EXPECT_EQ(changes[1].change, +1);

    // In one window a move and its way back cancel out; the same bucket of another window is
    // a row of its own.
    const LeaderboardWindow month{1, 1796083200};
    changes.clear();
    addBucketChanges(week, 5, 2000, changes);
    addBucketChanges(week, 2000, 5, changes);
    addBucketChanges(month, std::nullopt, 5, changes);
    orderBucketChanges(changes);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].window, month);
    EXPECT_EQ(changes[1].window, month);
}

}  // namespace
}  // namespace vorn::server
