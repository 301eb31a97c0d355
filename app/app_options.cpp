/*
 * Turns the program's argument list into one AppOptions. takePathOverrides runs first and fills
 * rest, which a single loop then walks from left to right, moving its index past each value it
 * consumes. The first bad word ends the parse with error set and no options returned. Words are
 * judged one flag at a time, so a valued flag given twice keeps its last value.
 */
#include "app/app_options.h"

#include <charconv>

namespace vorn {
namespace {

// Accepts the text only if the number uses all of it: "12x" stops at the x and fails, as do an
// empty text and a number too large for int. Since "12x" still writes 12 to out, callers must not
// use out after a false.
bool toInt(const std::string& text, int& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool toFloat(const std::string& text, float& out) {
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

}  // namespace

std::optional<AppOptions> parseAppOptions(const std::vector<std::string>& arguments, std::string& error) {
    AppOptions options;
    std::vector<std::string> rest;
    options.paths = engine::takePathOverrides(arguments, &rest);
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& flag = rest[i];
        // Advancing i here makes the loop's own step land on the word after the value. The next
        // word is taken even when it starts with a dash, so "--frames -5" reaches the range check
        // and its message.
        auto value = [&](std::string& out) {
            if (i + 1 >= rest.size()) {
                error = flag + " needs a value";
                return false;
            }
            out = rest[++i];
            return true;
        };
        std::string text;
        if (flag == "--version") {
            options.showVersion = true;
        } else if (flag == "--headless") {
            options.headless = true;
        } else if (flag == "--screenshot") {
            if (!value(options.screenshotFile)) return std::nullopt;
        } else if (flag == "--new-game") {
            options.newGame = true;
            // The party is optional: a next word that is no flag names it.
            if (i + 1 < rest.size() && !rest[i + 1].starts_with("-")) options.newGameParty = rest[++i];
        } else if (flag == "--scene") {
            if (!value(options.scene)) return std::nullopt;
        } else if (flag == "--script") {
            if (!value(options.scriptFile)) return std::nullopt;
        } else if (flag == "--frames") {
            if (!value(text)) return std::nullopt;
            if (!toInt(text, options.frames) || options.frames < 0) {
                error = "--frames needs a whole number of frames, not " + text;
                return std::nullopt;
            }
        } else if (flag == "--size") {
            if (!value(text)) return std::nullopt;
            const auto x = text.find('x');
            // "1280x720" splits at the first x into 1280 and 720, while "1280x720x2" leaves
            // "720x2", which toInt refuses. The npos test must stay first, because the later parts
            // rely on a found x.
            if (x == std::string::npos || !toInt(text.substr(0, x), options.width) ||
                !toInt(text.substr(x + 1), options.height) || options.width <= 0 || options.height <= 0) {
                error = "--size needs WIDTHxHEIGHT, not " + text;
                return std::nullopt;
            }
        } else if (flag == "--autoplay") {
            options.autoplay.on = true;
        } else if (flag == "--continue") {
            options.autoplay.continueGame = true;
        } else if (flag == "--periods" || flag == "--speed") {
            if (!value(text)) return std::nullopt;
            // Both flags share one check, and the reference lets toInt write straight into the
            // chosen field.
            int& target = flag == "--periods" ? options.autoplay.periods : options.autoplay.speed;
            if (!toInt(text, target) || target < 1) {
                error = flag + " needs a whole number of at least 1, not " + text;
                return std::nullopt;
            }
        } else if (flag == "--seed") {
            if (!value(text)) return std::nullopt;
            int seed = 0;
            if (!toInt(text, seed) || seed < 0) {
                error = "--seed needs a whole number of at least 0, not " + text;
                return std::nullopt;
            }
            // Assigned only when the flag is given, so an empty optional still tells the run not
            // to seed.
            options.autoplay.seed = static_cast<unsigned>(seed);
        } else if (flag == "--skill") {
            if (!value(text)) return std::nullopt;
            if (!toFloat(text, options.autoplay.skill) || options.autoplay.skill < 0 || options.autoplay.skill > 1) {
                error = "--skill needs a number from 0 to 1, not " + text;
                return std::nullopt;
            }
        } else if (flag == "--stuck-seconds") {
            if (!value(text)) return std::nullopt;
            if (!toFloat(text, options.autoplay.stuckSeconds) || options.autoplay.stuckSeconds <= 0) {
                error = "--stuck-seconds needs a positive number of seconds, not " + text;
                return std::nullopt;
            }
        } else if (flag == "--party") {
            // Any text passes here; the tag is looked up later by play(), once there is content to
            // search.
            if (!value(options.autoplay.party)) return std::nullopt;
        } else {
            error = "unknown option " + flag;
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace vorn
