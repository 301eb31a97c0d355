/*
 * Checks the arithmetic of the law game without loading a scene: taps become pages and percent
 * labels, deputies get slots, seconds become a clock text, and JSON becomes a usable level.
 */
#include "minigames/law/law_rules.h"

#include <gtest/gtest.h>

#include <vector>

namespace vorn::test {
namespace {

TEST(LawRulesTest, TheTextPagesEveryEightTapsAndTheLabelReachesAHundredAtTheLastTap) {
    std::vector<int> jumps;
    for (int taps = 1; taps <= 40; ++taps) {
        if (LawRules::jumpsToTop(taps)) jumps.push_back(taps);
    }
    EXPECT_EQ(jumps, (std::vector<int>{1, 9, 17, 25, 33}));
    EXPECT_EQ(LawRules::pageLine(8), 8) << "a full page reads as 8, not 0";
    EXPECT_EQ(LawRules::pageLine(12), 4);
    EXPECT_EQ(LawRules::percentLabel(40, 40), "%100.00");
    EXPECT_EQ(LawRules::percentLabel(1, 40), "%2.50");
    EXPECT_EQ(LawRules::percentLabel(1, 3), "%33.33");
}

TEST(LawRulesTest, SlotsTakeTheirPlacesAndTheTenthDeputyOfASideStartsAgain) {
    const std::vector<float> expected = {0, 0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, -0.4f, -0.5f};
    int slot = 0;
    for (int deputy = 0; deputy < 10; ++deputy) {
        if (deputy < 9) EXPECT_FLOAT_EQ(LawRules::slotX(slot), expected[static_cast<size_t>(deputy)]) << deputy;
        if (deputy == 8) EXPECT_EQ(slot, 8) << "the ninth takes slot 8";
        if (deputy == 9) EXPECT_EQ(slot, 0) << "the tenth slot 0 again";
        // The step from slot 8 leads back to 0, so the tenth deputy of a side gets the same place
        // as the first.
        slot = LawRules::nextSlot(slot);
    }
    EXPECT_FLOAT_EQ(LawRules::slotX(9), 0.0f) << "outside 0..8 reads as 0";
    EXPECT_FLOAT_EQ(LawRules::slotX(-1), 0.0f);
}

TEST(LawRulesTest, TheClockShowsMinutesSecondsAndHundredthsNeverBelowZero) {
    EXPECT_EQ(LawRules::clockLabel(45), "00:45:00");
    // 75.5 s splits into 1 minute, 15 seconds and 50 hundredths.
    EXPECT_EQ(LawRules::clockLabel(75.5f), "01:15:50");
    EXPECT_EQ(LawRules::clockLabel(-0.2f), "00:00:00");
}

TEST(LawRulesTest, ALevelOfNoTapsIsReadAsOneSoTheLawCannotPassBeforeItStarts) {
    const JsonNode level = JsonNode::parse(R"({"time":30,"clickCount":0,"waitMin":2,"waitMax":1})").document.value();
    const LawLevel read = LawLevel::fromJson(level);
    // With a goal of 0, a count of no taps would already meet it.
    EXPECT_EQ(read.clickCount, 1);
    EXPECT_FLOAT_EQ(read.waitMax, 2.0f) << "a wait range upside down is closed at its minimum";
}

}  // namespace
}  // namespace vorn::test
