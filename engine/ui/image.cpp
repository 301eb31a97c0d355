/*
 * Emits an image as quads: up to nine for a sliced sprite, one otherwise, including a sliced image
 * that has no sprite. Corners come from the rectangle, and uvs start as fractions from 0 to 1 that
 * the sprite maps to its own region.
 */
#include "engine/ui/image.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace engine {

void Image::setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }

void Image::populate(const UiDrawContext& context, Color color) const {
    const RectTransform* rt = rectTransform();
    if (!rt || color.a <= 0.0f) return;
    const Rect r = rt->rect();
    const GpuId texture = sprite && sprite->texture ? sprite->texture->gpuId() : 0;
    auto uv = [&](Vector2 f) { return sprite ? sprite->uvAt(f) : Vector2{0, 0}; };

    if (type == ImageType::Sliced && sprite) {
        const Rect px = sprite->pixelRegion();
        // As used below, x is the left border, y the bottom, z the right and w the top.
        const Vector4 b = sprite->border;
        // Borders shrink together when the rectangle is smaller than both of them.
        const float sx = std::min(1.0f, r.width / std::max(1e-3f, (b.x + b.z) * borderScale));
        // Two borders of 20 in a height of 30 scale by 0.75 to 15 each. The small minimum avoids
        // dividing by zero when there are no borders.
        const float sy = std::min(1.0f, r.height / std::max(1e-3f, (b.y + b.w) * borderScale));
        const float xs[4] = {r.x, r.x + b.x * borderScale * sx, r.xMax() - b.z * borderScale * sx, r.xMax()};
        const float ys[4] = {r.y, r.y + b.y * borderScale * sy, r.yMax() - b.w * borderScale * sy, r.yMax()};
        // Uses the full borders even when they are drawn shrunk: 16 of 64 pixels cuts at 0.25 and
        // 0.75.
        const float us[4] = {0, b.x / px.width, 1 - b.z / px.width, 1};
        const float vs[4] = {0, b.y / px.height, 1 - b.w / px.height, 1};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                // Drops empty cells, such as those of a zero border or a squeezed-out middle.
                if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
                const Vector2 corners[4] = {{xs[i], ys[j]}, {xs[i + 1], ys[j]}, {xs[i + 1], ys[j + 1]}, {xs[i], ys[j + 1]}};
                const Vector2 uvs[4] = {uv({us[i], vs[j]}), uv({us[i + 1], vs[j]}), uv({us[i + 1], vs[j + 1]}),
                                        uv({us[i], vs[j + 1]})};
                context.quad(texture, corners, uvs, color);
            }
        }
        return;
    }
    float fx = 1.0f, fy = 1.0f;
    if (type == ImageType::Filled) {
        if (fillAmount_ <= 0.0f) return;
        (fillMethod == FillMethod::Horizontal ? fx : fy) = fillAmount_;
    }
    // Corners and uvs are cut by the same fraction, so the picture is cropped, not squashed: a
    // horizontal fill of 0.25 on a width of 200 shows the left 50 units.
    const Vector2 corners[4] = {{r.x, r.y}, {r.x + r.width * fx, r.y}, {r.x + r.width * fx, r.y + r.height * fy},
                                {r.x, r.y + r.height * fy}};
    const Vector2 uvs[4] = {uv({0, 0}), uv({fx, 0}), uv({fx, fy}), uv({0, fy})};
    context.quad(texture, corners, uvs, color);
}

}  // namespace engine
