#pragma once
// The scene's directional light (the first enabled one counts) and its ambient light.
#include "engine/core/color.h"
#include "engine/core/component.h"

namespace engine {

class Light : public Component {
public:
    Light() = default;
    Light(const Light&) = default;
    // Shines along the object's forward axis.
    Color color = Color::white();
    float intensity = 1.0f;
};

class RenderSettings {
public:
    static Color ambientLight();
    static void setAmbientLight(Color color);
};

}  // namespace engine
