#pragma once
// What each view of the national map shows, computed from the game document alone: the tint
// of every province and the lines of the info table. The screen tweens to these.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/json_node.h"
#include "engine/core/color.h"

namespace vorn {

enum class MapView { Survey = 0, Buildings = 1, Events = 2, Rivals = 3 };

// Text key → number, in the order the keys were first added; adding to a key adds to its number.
class InfoTable {
public:
    void add(const std::string& key, float amount);
    const std::vector<std::pair<std::string, float>>& lines() const { return lines_; }

private:
    std::vector<std::pair<std::string, float>> lines_;
};

class MapViews {
public:
    static constexpr engine::Color kGrey{0.55f, 0.57f, 0.6f, 1.0f};

    // The tint of `city` in views 0 to 2 (none in view 3, which tints by rival visits), and
    // what the city adds to the info table when the national view or this city is shown.
    static std::optional<engine::Color> tint(MapView view, const std::string& city, const std::string& selectedCity,
                                             InfoTable* info);
    // In view 3: the rival's colour for the cities it visited, grey elsewhere.
    static engine::Color rivalTint(const std::string& city, const std::string& party);

    // `partyData` entry of the survey's (or the votes') leader in `city` ("" = national).
    static JsonNode getChamp(const std::string& city, bool survey);
    // The leader, or the runner-up when the leader is the player's party.
    static JsonNode getRivalChamp(const std::string& city, bool survey);

    static engine::Color scaled(engine::Color colour, float factor);
};

}  // namespace vorn
