/*
 * Turns scores into one-point and kCoarseSpan-wide buckets, and a change of best score into count
 * changes for them. Rank queries and count updates share the same bucket functions, so both agree
 * on where a score belongs. Changes are collected first, then merged and sorted in one pass.
 */
#include "server/leaderboard_ranks.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>

namespace vorn::server {

namespace {

constexpr std::int64_t kLimit = std::int64_t{1} << 52;

// Integer division truncates toward zero, so a negative inexact quotient is lowered by one: -1 /
// 1024 gives 0, corrected to -1.
std::int64_t floorDiv(std::int64_t value, std::int64_t divisor) {
    std::int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0))) --quotient;
    return quotient;
}

}  // namespace

std::int64_t fineBucket(double score) {
    // Written as a negated comparison so that NaN, which fails every comparison, lands in the
    // lowest bucket instead of reaching the cast.
    if (!(score > -static_cast<double>(kLimit))) return -kLimit;
    if (!(score < static_cast<double>(kLimit))) return kLimit;
    return static_cast<std::int64_t>(std::floor(score));
}

std::int64_t coarseBucket(double score) { return floorDiv(fineBucket(score), kCoarseSpan); }

double fineBucketHigh(std::int64_t fine) {
    if (fine >= kLimit) return std::numeric_limits<double>::infinity();
    return static_cast<double>(fine + 1);
}

// For 1500.5 this gives coarseAbove 1, fineAbove 1500, fineBelowLimit 2048 and bucketHigh 1501.
RankBounds rankBounds(double score) {
    RankBounds bounds;
    std::int64_t fine = fineBucket(score);
    bounds.coarseAbove = coarseBucket(score);
    bounds.fineAbove = fine;
    bounds.fineBelowLimit = (bounds.coarseAbove + 1) * kCoarseSpan;
    bounds.bucketHigh = fineBucketHigh(fine);
    return bounds;
}

void addBucketChanges(const LeaderboardWindow& window, std::optional<double> previous, double next,
                      std::vector<BucketChange>& changes) {
    auto move = [&](int span, std::int64_t from, std::int64_t to, bool hadOne) {
        // Without a previous best, `from` comes from a placeholder 0 and must not be compared or
        // decremented.
        if (hadOne && from == to) return;
        if (hadOne) changes.push_back(BucketChange{window, span, from, -1});
        changes.push_back(BucketChange{window, span, to, +1});
    };
    bool had = previous.has_value();
    double old = previous.value_or(0);
    move(1, fineBucket(old), fineBucket(next), had);
    move(static_cast<int>(kCoarseSpan), coarseBucket(old), coarseBucket(next), had);
}

void orderBucketChanges(std::vector<BucketChange>& changes) {
    auto key = [](const BucketChange& c) {
        return std::make_tuple(c.window.board, c.window.period, c.span, c.bucket);
    };
    std::sort(changes.begin(), changes.end(),
              [&](const BucketChange& a, const BucketChange& b) { return key(a) < key(b); });
    std::vector<BucketChange> merged;
    for (const BucketChange& change : changes) {
        if (!merged.empty() && key(merged.back()) == key(change)) merged.back().change += change.change;
        else merged.push_back(change);
    }
    // Opposite changes to one bucket cancel: +1 and -1 merge to 0 and are dropped.
    std::erase_if(merged, [](const BucketChange& c) { return c.change == 0; });
    changes = std::move(merged);
}

}  // namespace vorn::server
