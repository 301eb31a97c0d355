#pragma once
// Deployment settings: a JSON object read once at start-up, read-only to the game.
// Keys are looked up as dotted paths into nested objects ("backend.baseUrl"); a key
// that is missing or holds another type reads as the given default.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// A settings file that exists but cannot be used; the message names the file and,
// for a syntax error, the line and column.
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Settings {
public:
    Settings();  // all defaults

    // A missing file gives all defaults; an unreadable or broken one throws SettingsError.
    static Settings load(const std::filesystem::path& file);
    // `source` names the text in error messages.
    static Settings fromText(std::string_view text, std::string_view source);

    bool has(std::string_view key) const;
    std::string getString(std::string_view key, std::string_view fallback = {}) const;
    int getInt(std::string_view key, int fallback = 0) const;
    bool getBool(std::string_view key, bool fallback = false) const;
    float getFloat(std::string_view key, float fallback = 0.0f) const;

    // The file the settings came from; empty when built from defaults or text.
    const std::filesystem::path& source() const { return source_; }

    // The settings the running process was started with; all defaults until the app sets them.
    static const Settings& current();
    static void setCurrent(Settings settings);

private:
    const nlohmann::json* find(std::string_view key) const;
    void warnWrongType(std::string_view key, std::string_view expected) const;

    nlohmann::json root_;
    std::filesystem::path source_;
};

}  // namespace engine
