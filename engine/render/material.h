#pragma once
// How a surface looks: a colour (its alpha used when blended), an optional texture
// multiplied in, and whether the scene's light shades it.
#include <memory>

#include "engine/core/color.h"
#include "engine/render/texture.h"

namespace engine {

struct Material {
    Color color = Color::white();
    std::shared_ptr<Texture> texture;
    bool transparent = false;  // alpha blended, drawn after the opaque items, back to front
    bool lit = true;
};

}  // namespace engine
