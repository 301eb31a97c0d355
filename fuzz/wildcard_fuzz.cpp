// Wildcard matching of any pattern against any input (split at the first zero byte).
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/log.h"
#include "engine/render/utf8.h"
#include "ui/helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (engine::Log::setQuiet(true), true);
    (void)quiet;
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = all.find('\0');
    const std::string_view pattern = all.substr(0, cut);
    const std::string_view input = cut == std::string_view::npos ? std::string_view() : all.substr(cut + 1);
    const bool matched = vorn::Helpers::MatchWildcardString(pattern, input);
    // A pattern without wildcards matches exactly itself; "*" matches everything. Bytes that
    // are not UTF-8 all read as U+FFFD, so exactness holds for well-formed texts only.
    const bool wellFormed = engine::encodeUtf8(engine::decodeUtf8(pattern)) == pattern &&
                            engine::encodeUtf8(engine::decodeUtf8(input)) == input;
    if (wellFormed && pattern.find_first_of("*?") == std::string_view::npos && matched != (pattern == input)) {
        std::abort();
    }
    if (!vorn::Helpers::MatchWildcardString("*", input)) std::abort();
    return 0;
}
