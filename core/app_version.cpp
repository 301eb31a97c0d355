/*
 * Packs a dotted version text into one integer and maps the build target to a platform number,
 * keeping no state between calls.
 */
#include "core/app_version.h"

#include <charconv>
#include <string>

#include "engine/core/log.h"

#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif

namespace vorn {

int AppVersion::number(std::string_view versionText) {
    std::string digits;
    int parts = 0;
    std::size_t start = 0;
    while (true) {
        const std::size_t dot = versionText.find('.', start);
        const std::string_view part =
            versionText.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // An empty part also ends here, so "1..2" and "1.4." both give 0.
        if (part.empty() || part.find_first_not_of("0123456789") != std::string_view::npos) {
            engine::Log::warning("version text is not numeric: " + std::string(versionText));
            return 0;
        }
        // Without the padding, "1.12" and "11.2" would both join to "112".
        if (part.size() == 1) digits += '0';
        digits += part;
        ++parts;
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    if (parts <= 2) digits += "00";
    int value = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The joined digits may not fit an int: "1.2.3.4.5.6" joins to 010203040506, which is out of
    // range and gives 0.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) {
        engine::Log::warning("version text is too long for a number: " + std::string(versionText));
        return 0;
    }
    return value;
}

int AppVersion::platformId() {
#if defined(__ANDROID__)
    return 2;
#elif defined(__APPLE__) && TARGET_OS_IPHONE
    return 1;
#else
    return 0;
#endif
}

}  // namespace vorn
