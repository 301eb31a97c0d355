#pragma once
// The pieces the council makes while it plays: an attacking deputy and a hit mark.
#include "engine/core/game_object.h"

namespace vorn {

class Deputy;

class LawScreenParts {
public:
    // A deputy in a rival's colours under its side's start place, facing along its run.
    static Deputy* deputy(engine::GameObject& place, int side);
    // A burst at `where`, a little above and in front of it, free of any parent, at scale 0.
    static engine::GameObject* hitMark(engine::GameObject& where);
};

}  // namespace vorn
