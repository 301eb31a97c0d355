#pragma once
// Draws its object's graphic four more times behind it, shifted by the distance in each
// diagonal, in the effect colour: a simple outline for texts and shapes.
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Outline : public Component {
public:
    Outline() = default;
    Outline(Color color, Vector2 distance) : effectColor(color), effectDistance(distance) {}
    Outline(const Outline&) = default;

    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

}  // namespace engine
