#pragma once
// A picture for UI images: a texture, the part of it to show (pixels, from the top left) and
// the border widths (left, bottom, right, top, in pixels) that stay unstretched when sliced.
#include <memory>

#include "engine/core/vector.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace engine {

struct Sprite {
    std::shared_ptr<Texture> texture;
    Rect region;         // pixels; empty means the whole texture
    Vector4 border{};    // x left, y bottom, z right, w top
    bool flipV = false;  // rows stored from the bottom (render textures)

    static std::shared_ptr<Sprite> fromTexture(std::shared_ptr<Texture> texture, Vector4 border = {});
    Rect pixelRegion() const;
    // uv of a point given as a fraction of the region, (0,0) at its bottom left.
    Vector2 uvAt(Vector2 fraction) const;
};

}  // namespace engine
