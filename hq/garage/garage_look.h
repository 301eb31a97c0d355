#pragma once
// What the garage below the headquarters looks like: a concrete hall with painted bays for
// the buses on the left and the escort cars on the right, the party's stripe and sign on the
// back wall, a roller door, a workbench and the odd tyre and drum.
#include "engine/core/game_object.h"

namespace vorn::hq {

// Under the garage room's "inside", `width` wide, standing on its floor.
void buildGarageLook(engine::GameObject& room, float width);

}  // namespace vorn::hq
