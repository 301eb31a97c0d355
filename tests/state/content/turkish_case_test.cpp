/*
 * Checks upper and lower case conversion under Turkish rules on UTF-8 text written as byte
 * escapes.
 */
#include "state/turkish_case.h"

#include <gtest/gtest.h>

namespace {

TEST(TurkishCase, DottedAndDotlessI) {
    EXPECT_EQ(vorn::toLowerTR("I"), "\xC4\xB1");         // ı
    EXPECT_EQ(vorn::toLowerTR("\xC4\xB0"), "i");         // İ
    EXPECT_EQ(vorn::toUpperTR("i"), "\xC4\xB0");         // İ
    EXPECT_EQ(vorn::toUpperTR("\xC4\xB1"), "I");         // ı
}

TEST(TurkishCase, WholeWordsWithEveryTurkishLetter) {
    const char* upper = "\xC3\x87\x41\xC4\x9E\x44\x41\xC5\x9E \xC3\x96\xC4\xB0\xC3\x9C I\xC5\x9EIK";  // ÇAĞDAŞ ÖİÜ IŞIK
    const char* lower = "\xC3\xA7\x61\xC4\x9F\x64\x61\xC5\x9F \xC3\xB6i\xC3\xBC \xC4\xB1\xC5\x9F\xC4\xB1k";  // çağdaş öiü ışık
    EXPECT_EQ(vorn::toLowerTR(upper), lower);
    EXPECT_EQ(vorn::toUpperTR(lower), upper);
}

TEST(TurkishCase, OtherScriptsAndBrokenBytes) {
    // The literal is split after \x9F because a hex escape takes in all hex digits that follow,
    // and the e is one.
    EXPECT_EQ(vorn::toUpperTR("stra\xC3\x9F" "e 9!"), "STRA\xC3\x9F" "E 9!");        // ß stays
    EXPECT_EQ(vorn::toLowerTR("\xCE\xA9\xD0\x96"), "\xCF\x89\xD0\xB6");             // Ω Ж → ω ж
    // 0xFF never occurs in UTF-8 and the last 0xC3 lacks its second byte; both pass through while
    // the A is still lowered.
    EXPECT_EQ(vorn::toLowerTR("A\xFF\xC3"), "a\xFF\xC3");                           // not UTF-8: kept
    EXPECT_EQ(vorn::toUpperTR(""), "");
}

}  // namespace
