#pragma once
// Where things stand on a province of the relief, and the right panel's usable "mapMenu"
// entries.
#include <string>
#include <vector>

#include "base/json_node.h"
#include "engine/core/game_object.h"
#include "engine/core/vector.h"

namespace vorn {

class CityMapLayout {
public:
    static constexpr float kMarkerScale = 0.45f;
    static constexpr float kLeaderScale = 0.6f;
    // The office marker drops from here onto its slot.
    static constexpr float kDropHeight = 2.0f;

    // The "mapMenu" entries in order; one with an action the map does not know is left out
    // (told once per run).
    static std::vector<JsonNode> menuEntries();
    static bool knownAction(const std::string& action);
    // Beside the province's name, on its top face.
    static engine::Vector3 leaderOffset(const engine::GameObject& node);
    // The name label's place on the province's top face.
    static engine::Vector3 labelOffset(const std::string& city);
};

}  // namespace vorn
