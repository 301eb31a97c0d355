/*
 * Runs formatComposite over tables of patterns and arguments. The first test compares the filled
 * text, the second expects an empty result, since a pattern that cannot be filled yields nothing
 * rather than partial text.
 */
#include "state/composite_format.h"

#include <gtest/gtest.h>

namespace {

using vorn::FormatArg;
using vorn::formatComposite;

TEST(CompositeFormat, FillsPlaceholdersInTheInvariantCulture) {
    // Halves round away from zero: 2.25 with one decimal gives 2.3. A positive width pads on the
    // left and a negative one on the right, so {0,5} turns 42 into three spaces and 42, and {1,-4}
    // puts two spaces after ab.
    const struct {
        const char* pattern;
        std::vector<FormatArg> args;
        const char* expected;
    } cases[] = {
        {"{0} / {1}", {3, "Ankara"}, "3 / Ankara"},
        {"%{0:F2}", {12.345f}, "%12.35"},
        {"%{0:F0}", {49.5}, "%50"},
        {"{0:00}:{1:00}:{2:00}", {1, 5, 9}, "01:05:09"},
        {"{0:00}", {123}, "123"},
        {"{0:N0}", {1234567}, "1,234,567"},
        {"{0:N2}", {-1234.5}, "-1,234.50"},
        {"{0:D4}", {42}, "0042"},
        {"{0:X}", {255}, "FF"},
        {"{0:P1}", {0.125}, "12.5 %"},
        {"{0:E2}", {12345.0}, "1.23E+004"},
        {"{0}", {0.1f}, "0.1"},
        {"{0}", {1.5e10f}, "1.5E+10"},
        {"{0}", {-7}, "-7"},
        {"{0:0.0}", {2.25}, "2.3"},
        {"{0:F1}", {9.96}, "10.0"},
        {"{0:F0}", {2.5}, "3"},
        {"{0:F2}", {1.005}, "1.00"},  // just below the half in binary
        {"{0:#,##0}", {1234567.8}, "1,234,568"},
        {"{0:#.##}", {0.5}, ".5"},
        {"{0:0%}", {0.25}, "25%"},
        {"{0:0;(0)}", {-5}, "(5)"},
        {"{0,5}|{1,-4}|", {42, "ab"}, "   42|ab  |"},
        {"{{0}} is {0}", {1}, "{0} is 1"},
        {"{1}{0}{1}", {"a", "b"}, "bab"},
        {"{0:F2}", {"text ignores formats"}, "text ignores formats"},
        {"no placeholders", {}, "no placeholders"},
        {"{0} of {1}, {2}", {std::size_t{3}, 81L, true}, "3 of 81, True"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pattern);
        const auto result = formatComposite(c.pattern, c.args);
        ASSERT_TRUE(result);
        EXPECT_EQ(*result, c.expected);
    }
}

TEST(CompositeFormat, RefusesWhatCannotBeFilled) {
    // Covers indexes without an argument, malformed braces or indexes, and formats that are
    // unknown or do not fit the value, such as D2 on 1.5. The twenty-digit index exceeds 64 bits
    // and must be refused, not wrapped round to an argument that exists.
    const struct {
        const char* pattern;
        std::vector<FormatArg> args;
    } cases[] = {
        {"{1}", {5}},
        {"{0}", {}},
        {"open { brace", {1}},
        {"close } brace", {1}},
        {"{x}", {1}},
        {"{}", {1}},
        {"{0:D2}", {1.5}},
        {"{0:Q}", {1}},
        {"{0,abc}", {1}},
        {"{99999999999999999999}", {1}},
    };
    for (const auto& c : cases) EXPECT_FALSE(formatComposite(c.pattern, c.args)) << c.pattern;
}

}  // namespace
