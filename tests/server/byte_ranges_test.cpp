// Range headers of song requests against a file of 100 bytes.
#include <gtest/gtest.h>

#include "server/byte_ranges.h"

namespace vorn::server {
namespace {

// Each header is parsed against a length of 100, so offsets run from 0 to 99 and both ends are
// inclusive: "bytes=-10" means the last ten bytes, 90 to 99. An end past the file is cut back to
// 99, while a start at or past 100 is unsatisfiable.
TEST(ByteRanges, PartsWholeAndUnsatisfiable) {
    using Kind = ByteRange::Kind;
    struct Case {
        const char* header;
        Kind kind;
        std::uint64_t first, last;
    };
    const Case cases[] = {
        {"", Kind::Whole, 0, 0},
        {"bytes=0-9", Kind::Part, 0, 9},
        {"bytes=90-", Kind::Part, 90, 99},
        {"bytes=90-500", Kind::Part, 90, 99},
        {"bytes=99-99", Kind::Part, 99, 99},
        {"bytes=-10", Kind::Part, 90, 99},
        {"bytes=-500", Kind::Part, 0, 99},
        {" bytes= 5 - 6 ", Kind::Part, 5, 6},
        {"bytes=100-", Kind::Unsatisfiable, 0, 0},
        {"bytes=5000-6000", Kind::Unsatisfiable, 0, 0},
        {"bytes=-0", Kind::Unsatisfiable, 0, 0},
        // Several ranges are answered with the whole file.
        {"bytes=0-9,20-29", Kind::Whole, 0, 0},
        {"bytes=0-9, 500-", Kind::Whole, 0, 0},
        // Not a byte range the server understands: ignored.
        {"bytes=9-0", Kind::Whole, 0, 0},
        {"bytes=a-b", Kind::Whole, 0, 0},
        {"bytes=-", Kind::Whole, 0, 0},
        {"items=0-9", Kind::Whole, 0, 0},
        {"bytes=99999999999999999999-", Kind::Whole, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.header);
        ByteRange range = parseByteRange(c.header, 100);
        EXPECT_EQ(range.kind, c.kind);
        // Offsets are compared for Part alone; the zeros in the other rows are fillers.
        if (c.kind == Kind::Part) {
            EXPECT_EQ(range.first, c.first);
            EXPECT_EQ(range.last, c.last);
        }
    }
    // With no byte to send, even a suffix or an open range from 0 is unsatisfiable, not whole.
    EXPECT_EQ(parseByteRange("bytes=-5", 0).kind, Kind::Unsatisfiable);
    EXPECT_EQ(parseByteRange("bytes=0-", 0).kind, Kind::Unsatisfiable);
}

}  // namespace
}  // namespace vorn::server
