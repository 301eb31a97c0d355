#include "engine/render/render_frame.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

void OverlayList::clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

void OverlayList::addQuad(GpuId texture, const Vector2 corners[4], const Vector2 uvs[4], Color color,
                          const PixelRect* clip) {
    const bool clipped = clip != nullptr;
    // Untextured quads join any batch (their uv says so); a batch of them takes the first texture.
    const bool sameClip = !batches.empty() && batches.back().clipped == clipped && (!clipped || batches.back().clip == *clip);
    const bool sameBatch = sameClip && (texture == 0 || batches.back().texture == 0 || batches.back().texture == texture);
    if (sameBatch && texture != 0) batches.back().texture = texture;
    if (!sameBatch) {
        OverlayBatch batch;
        batch.texture = texture;
        batch.firstIndex = static_cast<std::uint32_t>(indices.size());
        batch.clipped = clipped;
        if (clip) batch.clip = *clip;
        batches.push_back(batch);
    }
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const std::uint8_t r = toByte(color.r), g = toByte(color.g), b = toByte(color.b), a = toByte(color.a);
    for (int i = 0; i < 4; ++i) {
        const Vector2 uv = texture == 0 ? kUntextured : uvs[i];
        vertices.push_back({corners[i].x, corners[i].y, uv.x, uv.y, r, g, b, a});
    }
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches.back().indexCount += 6;
}

}  // namespace engine
