#pragma once
// An office desk, 1.6 m wide, 0.8 m deep, 0.76 m high. Whoever works at it sits on its -z
// side facing +z. Parts below the returned "Desk": "Top", "Frame" (pedestals or legs),
// "Handles" (drawer pulls, on the styles with drawers) and "ChairSpot", where the chair stands.
#include "engine/core/game_object.h"

namespace models {

enum class DeskStyle { Classic, Modern, Walnut };

engine::GameObject* buildDesk(engine::GameObject* parent, DeskStyle style = DeskStyle::Classic);

}  // namespace models
