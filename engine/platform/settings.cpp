/*
 * Reads a JSON object from a file or text and answers typed lookups by dotted path. Loading is
 * strict, throwing SettingsError for text that does not parse or is not an object, while lookups
 * are lenient: a wrong type logs a warning and gives the fallback. The getters share find for the
 * path and warnWrongType for the message. One static instance serves the whole process and is
 * replaced by setCurrent.
 */
#include "engine/platform/settings.h"

#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"

namespace engine {
namespace {

struct TextPosition {
    size_t line = 1;
    size_t column = 1;
};

// The parser reports a byte offset just past the offending character.
TextPosition positionOf(std::string_view text, size_t byteOffset) {
    TextPosition at;
    const size_t end = std::min(byteOffset > 0 ? byteOffset - 1 : 0, text.size());
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++at.line;
            at.column = 1;
        } else if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            ++at.column;  // count characters, not UTF-8 continuation bytes
        }
    }
    return at;
}

// nlohmann's message repeats the position as "[json.exception.parse_error.101] parse
// error at line L, column C: syntax error while parsing ... - reason"; keep the reason.
std::string reasonOf(const nlohmann::json::parse_error& error) {
    std::string message = error.what();
    // Searching from "column" finds the colon that ends the position. Without that word the inner
    // find gives npos, the outer one then finds nothing and the whole message is kept.
    const size_t colon = message.find(": ", message.find("column"));
    return colon == std::string::npos ? message : message.substr(colon + 2);
}

Settings& currentSlot() {
    static Settings settings;
    return settings;
}

}  // namespace

Settings::Settings() : root_(nlohmann::json::object()) {}

Settings Settings::load(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return Settings();
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SettingsError("settings file " + file.string() + ": cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw SettingsError("settings file " + file.string() + ": cannot be read");
    Settings settings = fromText(text.str(), file.string());
    // Set only for settings read from a file; warnWrongType uses it to name that file.
    settings.source_ = file;
    return settings;
}

Settings Settings::fromText(std::string_view text, std::string_view source) {
    Settings settings;
    try {
        settings.root_ = nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& error) {
        const TextPosition at = positionOf(text, error.byte);
        throw SettingsError("settings file " + std::string(source) + ": line " + std::to_string(at.line) +
                            ", column " + std::to_string(at.column) + ": " + reasonOf(error));
    }
    // An array or a number is valid JSON, but every lookup in it would miss and the bad file would
    // pass for all defaults.
    if (!settings.root_.is_object())
        throw SettingsError("settings file " + std::string(source) + ": the top level must be a JSON object");
    return settings;
}

// Walks one object per path part. For "backend.baseUrl" the first dot is at 7, so "backend" is
// entered and start becomes 8; the second round finds no dot and returns "baseUrl". A member whose
// own name contains a dot cannot be reached. The pointer leads into root_ and lasts only as long
// as that is unchanged.
const nlohmann::json* Settings::find(std::string_view key) const {
    const nlohmann::json* node = &root_;
    size_t start = 0;
    while (true) {
        const size_t dot = key.find('.', start);
        const std::string part(key.substr(start, dot == std::string_view::npos ? dot : dot - start));
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
        if (dot == std::string_view::npos) return node;
        start = dot + 1;
    }
}

void Settings::warnWrongType(std::string_view key, std::string_view expected) const {
    const std::string where = source_.empty() ? std::string("settings") : "settings file " + source_.string();
    Log::warning(where + ": \"" + std::string(key) + "\" should be " + std::string(expected) +
                 "; using the default");
}

// True for a value of any type, even JSON null, for which the typed getters still give their
// fallback.
bool Settings::has(std::string_view key) const { return find(key) != nullptr; }

std::string Settings::getString(std::string_view key, std::string_view fallback) const {
    const nlohmann::json* value = find(key);
    if (!value) return std::string(fallback);
    if (!value->is_string()) {
        warnWrongType(key, "a text");
        return std::string(fallback);
    }
    return value->get<std::string>();
}

int Settings::getInt(std::string_view key, int fallback) const {
    const nlohmann::json* value = find(key);
    if (!value) return fallback;
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this test comes first. With a 32-bit int, 3000000000 exceeds 2147483647 and falls
    // through to the warning, as does 2.0, which is stored as a float.
    if (value->is_number_unsigned()) {
        const auto wide = value->get<unsigned long long>();
        if (wide <= static_cast<unsigned long long>(std::numeric_limits<int>::max())) return static_cast<int>(wide);
    } else if (value->is_number_integer()) {
        const auto wide = value->get<long long>();
        if (wide >= std::numeric_limits<int>::min() && wide <= std::numeric_limits<int>::max())
            return static_cast<int>(wide);
    }
    warnWrongType(key, "a whole number within range");
    return fallback;
}

bool Settings::getBool(std::string_view key, bool fallback) const {
    const nlohmann::json* value = find(key);
    if (!value) return fallback;
    if (!value->is_boolean()) {
        warnWrongType(key, "true or false");
        return fallback;
    }
    return value->get<bool>();
}

float Settings::getFloat(std::string_view key, float fallback) const {
    const nlohmann::json* value = find(key);
    if (!value) return fallback;
    // Integers count as numbers, so 3 reads as 3.0 without a warning.
    if (!value->is_number()) {
        warnWrongType(key, "a number");
        return fallback;
    }
    return value->get<float>();
}

const Settings& Settings::current() { return currentSlot(); }

// Assigns into the one static object, so references from current() stay valid and see the new
// values.
void Settings::setCurrent(Settings settings) { currentSlot() = std::move(settings); }

[[maybe_unused]] const bool kReset = ResetRegistry::add("Settings", [] { Settings::setCurrent(Settings()); });

}  // namespace engine
