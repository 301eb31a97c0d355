#pragma once
// A chair facing +z: the seat is 0.48 m up (0.5 m on the throne). Parts below the returned
// "Chair": "Seat" (cushions and back, the upholstery colour), "Frame" and "SeatPoint",
// where a sitter's hips go.
#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace models {

enum class ChairStyle {
    Office,  // leather swivel chair on five feet
    Throne,  // gilded, high-backed
};

engine::GameObject* buildChair(engine::GameObject* parent, ChairStyle style = ChairStyle::Office);

}  // namespace models
