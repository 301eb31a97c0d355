#pragma once
// The models of the road trip, from the model library: the party's bus, the rival party's
// bus, the escort of the police car and the guard cars, and the wheels of each.
#include <string_view>
#include <vector>

#include "base/json_node.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/handle.h"

namespace vorn {

class RoadStage {
public:
    // The party's bus with the parts bought in the garage.
    static engine::GameObject* spawnBus(engine::GameObject* parent);
    // The rival party's bus: its colour and its first skin's livery, when the content has one
    // (a skin name that is no plain resource name is refused with a warning).
    static engine::GameObject* spawnRivalBus(engine::GameObject* parent, const JsonNode& rival);
    // The escort: the police car beside the bus and a guard car for each one the garage holds.
    static void spawnEscort(engine::GameObject& parent, int guards);
    // Every part below the model whose name contains `part` ("tire", "teker").
    static std::vector<engine::Handle<engine::GameObject>> wheelsOf(engine::GameObject& model, std::string_view part);
};

}  // namespace vorn
