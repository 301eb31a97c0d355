#pragma once
// A road wheel: a pivot at the axle with the tyre and hub cap under it. The axle runs along
// the pivot's x axis, so turning the pivot about its own x rolls the wheel.
#include <string>

#include "engine/core/game_object.h"

namespace models {

engine::GameObject* addWheel(engine::GameObject& parent, std::string name, engine::Vector3 axleCentre, float radius,
                             float width);

}  // namespace models
