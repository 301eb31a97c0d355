/*
 * Checks the random helpers, which share one generator behind static calls, so each test seeds it
 * first and its draws repeat from run to run. The range tests draw often enough to come close to
 * the ends as well as to stay inside them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/random.h"

using engine::Random;

namespace {

TEST(RandomDraws, TheSameSeedGivesTheSameSequence) {
    Random::seed(42);
    std::vector<float> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::range(-5.0f, 5.0f));
    Random::seed(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::range(-5.0f, 5.0f), first[i]);
}

TEST(RandomDraws, IntegerRangesRespectTheirBounds) {
    Random::seed(7);
    std::set<int> exclusive;
    std::set<int> inclusive;
    for (int i = 0; i < 2000; ++i) {
        exclusive.insert(Random::rangeExclusive(1, 3));
        inclusive.insert(Random::rangeInclusive(-2, 2));
    }
    EXPECT_EQ(exclusive, (std::set<int>{1, 2}));
    EXPECT_EQ(inclusive, (std::set<int>{-2, -1, 0, 1, 2}));
    // Ranges that hold no value return their first argument: 5 up to but excluding 5, and 5
    // through 4, both give 5.
    EXPECT_EQ(Random::rangeExclusive(5, 5), 5);
    EXPECT_EQ(Random::rangeInclusive(5, 4), 5);
}

TEST(RandomDraws, FloatRangeStaysWithinBothIncludedEnds) {
    Random::seed(3);
    float lowest = 1.0f;
    float highest = 0.0f;
    for (int i = 0; i < 100000; ++i) {
        const float v = Random::value();
        lowest = std::min(lowest, v);
        highest = std::max(highest, v);
        const float r = Random::range(0.3f, 0.5f);
        ASSERT_GE(r, 0.3f);
        ASSERT_LE(r, 0.5f);
    }
    EXPECT_GE(lowest, 0.0f);
    EXPECT_LE(highest, 1.0f);
    // With an even spread, about 100 of the 100000 draws fall below 0.001 and as many above 0.999,
    // so a squeezed range would show here.
    EXPECT_LT(lowest, 0.001f);
    EXPECT_GT(highest, 0.999f);
    EXPECT_EQ(Random::range(2.0f, 2.0f), 2.0f);
}

TEST(RandomDraws, ShuffleIsAPermutationAndPickComesFromTheList) {
    Random::seed(11);
    std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> shuffled = items;
    Random::shuffle(shuffled);
    EXPECT_TRUE(std::is_permutation(items.begin(), items.end(), shuffled.begin()));
    EXPECT_NE(items, shuffled);  // fixed seed: this particular draw moves something
    std::set<int> picked;
    // 500 draws over 8 items average about 62 hits each, enough to meet every item.
    for (int i = 0; i < 500; ++i) picked.insert(Random::pick(items));
    EXPECT_EQ(picked, std::set<int>(items.begin(), items.end()));
}

}  // namespace
