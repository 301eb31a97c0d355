#pragma once
// The models of the rally square, from the model library: the party's buses (as many as the
// garage holds), the voters and flag-bearers in the party's colours, and the bodyguards.
#include <vector>

#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace vorn {

class MitingStage {
public:
    // Buses the convoy shows: the game document's "HQ"."garage"."bus"."count", at least one.
    static int busCount();
    // The colours of the other parties of the content.
    static std::vector<engine::Color> rivalColors();
    // The party's bus with the parts bought in the garage; the speaker's place is its
    // "RoofPlatform/Stand", which every roof has.
    static engine::GameObject* spawnBus(engine::GameObject* parent);
    // A voter with its mood animator; `index` varies the look.
    static engine::GameObject* spawnVoter(engine::GameObject* parent, int index, int templateId);
    static engine::GameObject* spawnFlagBearer(engine::GameObject* parent, int index);
    static engine::GameObject* spawnGuard(engine::GameObject* parent);
};

}  // namespace vorn
