/*
 * Turns a key's written name into a Key, ignoring case: single letters and digits and the function
 * keys are computed from the enum's order, other names come from a table, and an unknown name
 * gives nullopt.
 */
#include "engine/input/key.h"

#include <cctype>
#include <string>
#include <utility>

namespace engine {

std::optional<Key> keyByName(std::string_view name) {
    std::string key;
    for (char c : name) key.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    // Needs the enum to list A to Z without gaps: "c" is Key::A + 2. Digits rely on the same from
    // Digit0, and F1 to F12 from F1.
    if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return static_cast<Key>(static_cast<int>(Key::A) + key[0] - 'a');
    if (key.size() == 1 && key[0] >= '0' && key[0] <= '9') {
        return static_cast<Key>(static_cast<int>(Key::Digit0) + key[0] - '0');
    }
    // A lone "f" was already taken as the letter. "f5" gives F1 + 4, while "f13" gives nullopt.
    if (key.size() >= 2 && key[0] == 'f' && std::isdigit(static_cast<unsigned char>(key[1]))) {
        const int n = std::stoi(key.substr(1));
        if (n >= 1 && n <= 12) return static_cast<Key>(static_cast<int>(Key::F1) + n - 1);
        return std::nullopt;
    }
    static const std::pair<const char*, Key> kNames[] = {
        {"space", Key::Space},         {"return", Key::Return},         {"enter", Key::Return},
        {"escape", Key::Escape},       {"back", Key::Escape},           {"backspace", Key::Backspace},
        {"tab", Key::Tab},             {"delete", Key::Delete},         {"home", Key::Home},
        {"end", Key::End},             {"left", Key::Left},             {"right", Key::Right},
        {"up", Key::Up},               {"down", Key::Down},             {"leftshift", Key::LeftShift},
        {"rightshift", Key::RightShift}, {"leftcontrol", Key::LeftControl}, {"rightcontrol", Key::RightControl},
        {"leftalt", Key::LeftAlt},     {"rightalt", Key::RightAlt},
    };
    for (const auto& [text, k] : kNames) {
        if (key == text) return k;
    }
    return std::nullopt;
}

}  // namespace engine
