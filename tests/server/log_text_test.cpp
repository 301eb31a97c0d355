// Outside text in the log: valid UTF-8 kept, control characters and broken bytes escaped, cut.
#include <gtest/gtest.h>

#include "server/log_text.h"

namespace vorn::server {
namespace {

TEST(LogText, EscapesControlsAndInvalidUtf8) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"/mp3/song.mp3", "/mp3/song.mp3"},
        {"Ayla Çiçek ğüşıö €𝄞", "Ayla Çiçek ğüşıö €𝄞"},
        {"a\nb\rc\td", "a\\x0ab\\x0dc\\x09d"},
        {std::string("a\0b", 3), "a\\x00b"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"del\x7f", "del\\x7f"},
        {"back\\slash", "back\\x5cslash"},
        {"/mp3/\xc0\xae", "/mp3/\\xc0\\xae"},            // overlong "."
        {"\xe0\x80\xaf", "\\xe0\\x80\\xaf"},              // overlong "/"
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},              // a surrogate
        {"\xf4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},     // past U+10FFFF
        {"cut \xc3", "cut \\xc3"},                        // a sequence missing its end
        {"\xc2\x85next", "\\xc2\\x85next"},               // a C1 control
        {"\xff\xfe", "\\xff\\xfe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.out);
        EXPECT_EQ(logText(c.in), c.out);
    }
}

TEST(LogText, CutsLongTextAtTheBound) {
    EXPECT_EQ(logText(std::string(500, 'x'), 10), "xxxxxxxxxx...");
    EXPECT_EQ(logText("0123456789", 10), "0123456789");
    // A sequence cut by the bound is escaped, never left half.
    EXPECT_EQ(logText("abc\xc3\xa7", 4), "abc\\xc3...");
}

}  // namespace
}  // namespace vorn::server
