#pragma once
// How the town square shows a stored building: the model of its kind and level in the colours
// of the party that built it, with the collider a tap finds; and the "BUILD" sign of an empty
// slot, turned toward the city camera.
#include <string>
#include <string_view>

#include "base/json_node.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace vorn {

class CityLook {
public:
    // The slots' ground plates are square; a slot's footprint is its plate's width.
    static constexpr float kNormalSlot = 12.0f;
    static constexpr float kBigSlot = 16.0f;
    static constexpr float kLargeSlot = 24.0f;
    static constexpr float kOfficeFootprint = 11.0f;

    static float footprint(int slotType);
    // The colour of the party that built `item` ("party"); the player's for one without.
    static engine::Color builderColor(const JsonNode& item);
    static engine::GameObject* buildModel(engine::GameObject& parent, const JsonNode& item, const std::string& objectName);
    static engine::GameObject* buildLabel(engine::GameObject& slot, std::string_view text);
};

}  // namespace vorn
