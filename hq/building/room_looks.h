#pragma once
// What each room kind looks like: a cut-away box open toward the camera (−z) with walls,
// floor and ceiling lamp in the kind's colours, a window, a name plaque and the furniture
// that tells the kind apart at a glance. "empty", "connector" (the stair room) and "garaj"
// are the building's own; a kind without a look of its own is a plain office.
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/vector.h"

namespace vorn::hq {

struct RoomLook {
    engine::Color wall;
    engine::Color floor;
    engine::Color trim;
};

class RoomLooks {
public:
    // Whether the kind has a look of its own.
    static bool known(std::string_view kind);
    static RoomLook lookOf(std::string_view kind);
    // Builds the kind's room, `width` units wide, under `room` (origin at the middle of its
    // floor's front edge). `title` is the plaque's text.
    static void build(engine::GameObject& room, std::string_view kind, float width, std::string_view title);
    // Where the kind's desk stands; a desk the room is furnished with stands there too.
    static engine::Vector3 deskSpot(std::string_view kind, float width);
    // Where the room's people stand when nothing names their place (facing the camera).
    static engine::Vector3 workSpot(std::string_view kind, float width);
};

}  // namespace vorn::hq
