/*
 * Maps fractions of a sprite's region to texture coordinates, falling back to the whole texture
 * when no region is set and to a 1 by 1 area when there is no texture.
 */
#include "engine/ui/sprite.h"

#include "engine/render/texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::fromTexture(std::shared_ptr<Texture> texture, Vector4 border) {
    auto sprite = std::make_shared<Sprite>();
    // Has to be tested before the move below, which empties the pointer.
    sprite->flipV = dynamic_cast<RenderTexture*>(texture.get()) != nullptr;
    sprite->texture = std::move(texture);
    sprite->border = border;
    return sprite;
}

Rect Sprite::pixelRegion() const {
    if (region.width > 0 && region.height > 0) return region;
    if (!texture) return {0, 0, 1, 1};
    return {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
}

Vector2 Sprite::uvAt(Vector2 fraction) const {
    const Rect r = pixelRegion();
    const float w = texture ? static_cast<float>(texture->width()) : 1.0f;
    const float h = texture ? static_cast<float>(texture->height()) : 1.0f;
    const float u = (r.x + fraction.x * r.width) / w;
    // Texture rows run from the top; a fraction runs from the bottom.
    const float vTop = (r.y + (1.0f - fraction.y) * r.height) / h;
    // With a whole 100 by 100 texture, fraction y 0.25 gives vTop 0.75, or 0.25 when flipped.
    return {u, flipV ? 1.0f - vTop : vTop};
}

}  // namespace engine
