/*
 * Turns a character's look into JSON text and back, with colours as hex digits in the text and
 * engine colours in memory. Reading is strict about entries: one bad slot, colour or body value
 * rejects the whole recipe with a reason, and nothing half-filled gets out. Both directions use
 * the same section names and colour form, so a change to one has to be matched in the other.
 */
#include "services/avatar/avatar_recipe.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace services {

// Goes by the race's name alone, with a case-sensitive search: "HumanFemale" counts, "female" does
// not.
bool AvatarRecipe::isFemale() const { return race.find("Female") != std::string::npos; }

std::optional<engine::Color> colorFromHex(std::string_view hex) {
    if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Alpha stays at 255 unless eight digits supply it.
    unsigned value[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < hex.size() / 2; ++i) {
        unsigned byte = 0;
        for (size_t j = 0; j < 2; ++j) {
            const char c = hex[2 * i + j];
            const int digit = c >= '0' && c <= '9' ? c - '0'
                              : c >= 'a' && c <= 'f' ? c - 'a' + 10
                              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                     : -1;
            if (digit < 0) return std::nullopt;
            // The first digit is the high one: "3A" gives 3 * 16 + 10 = 58.
            byte = byte * 16 + static_cast<unsigned>(digit);
        }
        value[i] = byte;
    }
    return engine::Color::fromBytes(value[0], value[1], value[2], value[3]);
}

std::string colorToHex(engine::Color color) {
    // Clamping keeps each value within two digits and rounding picks the nearest byte: 0.5 gives
    // 127.5, then 128, written "80". Alpha is not written, so it reads back as 255.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b));
    return text;
}

std::optional<AvatarRecipe> AvatarRecipe::parse(std::string_view text, std::string* error) {
    // With exceptions off, malformed text comes back as a discarded value, which the first check
    // turns into a failure.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    auto fail = [error](std::string reason) {
        if (error) *error = std::move(reason);
        return std::nullopt;
    };
    if (doc.is_discarded() || !doc.is_object()) return fail("not a JSON object");
    if (!doc.contains("race") || !doc["race"].is_string()) return fail("no \"race\"");
    AvatarRecipe recipe;
    recipe.race = doc["race"].get<std::string>();
    // A section that is missing or not an object leaves its map empty; only a bad entry inside one
    // fails.
    if (const auto slots = doc.find("slots"); slots != doc.end() && slots->is_object()) {
        for (const auto& [slot, name] : slots->items()) {
            if (!name.is_string()) return fail("slot \"" + slot + "\" is not a recipe name");
            recipe.slots[slot] = name.get<std::string>();
        }
    }
    if (const auto colors = doc.find("colors"); colors != doc.end() && colors->is_object()) {
        for (const auto& [name, value] : colors->items()) {
            const auto color = value.is_string() ? colorFromHex(value.get<std::string>()) : std::nullopt;
            if (!color) return fail("colour \"" + name + "\" is not RRGGBB");
            recipe.colors[name] = *color;
        }
    }
    if (const auto dna = doc.find("dna"); dna != doc.end() && dna->is_object()) {
        for (const auto& [name, value] : dna->items()) {
            if (!value.is_number()) return fail("body value \"" + name + "\" is not a number");
            recipe.dna[name] = value.get<float>();
        }
    }
    return recipe;
}

std::string AvatarRecipe::toText() const {
    nlohmann::json doc;
    doc["race"] = race;
    doc["slots"] = nlohmann::json::object();
    for (const auto& [slot, name] : slots) doc["slots"][slot] = name;
    doc["colors"] = nlohmann::json::object();
    for (const auto& [name, color] : colors) doc["colors"][name] = colorToHex(color);
    doc["dna"] = nlohmann::json::object();
    for (const auto& [name, value] : dna) doc["dna"][name] = value;
    return doc.dump();
}

}  // namespace services
