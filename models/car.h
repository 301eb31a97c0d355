#pragma once
// Cars, facing +z, standing on the ground at their origin, in metres. Parts by path below the
// returned object ("Car", "PoliceCar" or "GuardCar"):
//   "Body" (the paint), "Windows", "Trim", "Headlights", "TailLights",
//   "Wheels/tekerFrontLeft", "tekerFrontRight", "tekerRearLeft", "tekerRearRight": wheel
//   pivots, rolled by turning them about their x axis.
// The police car adds "Stripes" and "LightBar" with its lenses "LightBar/Red" and
// "LightBar/Blue" (glowing, so a screen can blink them by turning them on and off); the guard
// car is a dark four-by-four with "LightBar/Blue" behind the windscreen.
#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace models {

enum class CarStyle {
    Sedan,  // 4.5 m long, 1.45 m high
    Suv,    // 4.7 m long, 1.8 m high
};

struct CarLook {
    engine::Color body{0.75f, 0.1f, 0.12f};
    CarStyle style = CarStyle::Sedan;
};

engine::GameObject* buildCar(engine::GameObject* parent, const CarLook& look = {});
engine::GameObject* buildPoliceCar(engine::GameObject* parent);
engine::GameObject* buildGuardCar(engine::GameObject* parent);

}  // namespace models
