#pragma once
// How both stores answer a player's rank without counting everyone above: beside each user's
// best score per window they keep how many players have their best in each score bucket, at
// two spans (one point, and kCoarseSpan points). A rank is then one plus the players of the
// coarse buckets above, of the fine buckets above within its own coarse bucket, and of those
// ahead of it inside its own one-point bucket.
#include <cstdint>
#include <optional>
#include <vector>

#include "server/leaderboard_window.h"

namespace vorn::server {

constexpr std::int64_t kCoarseSpan = 1024;

// floor(score), held within +-2^52 so that a bucket's bounds stay exact doubles.
std::int64_t fineBucket(double score);
std::int64_t coarseBucket(double score);  // floor(fineBucket / kCoarseSpan)

// The end of the scores that fall in a fine bucket (exclusive); the top one is open-ended.
double fineBucketHigh(std::int64_t fine);

// The three parts of a rank query for a best of `score`.
struct RankBounds {
    std::int64_t coarseAbove = 0;     // coarse buckets > this
    std::int64_t fineAbove = 0;       // fine buckets > this ...
    std::int64_t fineBelowLimit = 0;  // ... and < this (the end of the own coarse bucket)
    double bucketHigh = 0;            // ties and better scores inside the own fine bucket
};
RankBounds rankBounds(double score);

struct BucketChange {
    LeaderboardWindow window;
    int span = 1;  // 1 or kCoarseSpan
    std::int64_t bucket = 0;
    int change = 0;  // players added (+1) or removed (-1)
};

// The count changes when a window's best moves from `previous` (none: the first score there)
// to `next`; nothing when both fall in the same buckets.
void addBucketChanges(const LeaderboardWindow& window, std::optional<double> previous, double next,
                      std::vector<BucketChange>& changes);

// Merges changes of one bucket and puts them in one global order, so that concurrent writers
// lock the count rows in the same order and never deadlock.
void orderBucketChanges(std::vector<BucketChange>& changes);

}  // namespace vorn::server
