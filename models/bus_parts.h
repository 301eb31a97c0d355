#pragma once
// The parts the garage fits to the bus, each built under its mount (see bus.h): the engine on
// the rear face (local z 0 is the bus's back, outward is -z), the music system on the roof at
// the deck's front edge, the roof decoration on the deck's centre.
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "models/bus.h"

namespace models {

engine::GameObject* buildBusEngine(engine::GameObject& mount, BusEngine engine, engine::Color accent);
engine::GameObject* buildBusMusic(engine::GameObject& mount, BusMusic music);
// Null for a bare roof.
engine::GameObject* buildBusRoof(engine::GameObject& mount, BusRoof roof, engine::Color accent);

}  // namespace models
