#pragma once
// The Range header of a song request against the file's size.
#include <cstdint>
#include <string_view>

namespace vorn::server {

struct ByteRange {
    enum class Kind { Whole, Part, Unsatisfiable };
    Kind kind = Kind::Whole;
    std::uint64_t first = 0;  // for Part: the stretch, both ends included
    std::uint64_t last = 0;
};

// No header, one that is not a byte range, or several ranges: the whole file (several ranges
// would need a multipart answer, which the game never asks for). One range that starts past
// the end, or an empty suffix: Unsatisfiable. Otherwise the part, its end cut to the file.
ByteRange parseByteRange(std::string_view header, std::uint64_t size);

}  // namespace vorn::server
