/*
 * Collects overlay quads into one vertex and index list, divided into batches that each cover a
 * consecutive run of indices. A new quad is compared with the last batch only, so quads stay in
 * the order they were added.
 */
#include "engine/render/render_frame.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

// Corners must go around the outline; the absolute value makes either direction work.
float area(const Vector2 c[4]) {
    float twice = 0;
    for (int i = 0; i < 4; ++i) twice += c[i].x * c[(i + 1) % 4].y - c[(i + 1) % 4].x * c[i].y;
    return std::abs(twice) * 0.5f;
}

}  // namespace

void OverlayList::clear() {
    vertices.clear();
    indices.clear();
    batches.clear();
}

void OverlayList::addQuad(GpuId texture, const Vector2 corners[4], const Vector2 uvs[4], Color color,
                          const PixelRect* clip) {
    const bool clipped = clip != nullptr;
    const bool wide = texture == 0 && area(corners) >= kPlainArea;
    // Small untextured quads join any batch (their uv says so); a batch of them takes the first
    // texture. A wide one keeps its batch plain.
    const bool sameClip = !batches.empty() && batches.back().clipped == clipped && (!clipped || batches.back().clip == *clip);
    bool sameBatch = false;
    if (sameClip) {
        const OverlayBatch& last = batches.back();
        // With an unchanged clip, a small untextured quad, one with texture 7 and another small
        // untextured one share a batch; texture 9 or a wide quad then starts the next.
        if (texture == 0) sameBatch = !wide || last.texture == 0;
        else sameBatch = last.texture == texture || (last.texture == 0 && !last.wide);
    }
    if (sameBatch && texture != 0) batches.back().texture = texture;
    if (!sameBatch) {
        OverlayBatch batch;
        batch.texture = texture;
        batch.firstIndex = static_cast<std::uint32_t>(indices.size());
        batch.clipped = clipped;
        if (clip) batch.clip = *clip;
        batches.push_back(batch);
    }
    if (wide) batches.back().wide = true;
    const auto base = static_cast<std::uint32_t>(vertices.size());
    const std::uint8_t r = toByte(color.r), g = toByte(color.g), b = toByte(color.b), a = toByte(color.a);
    for (int i = 0; i < 4; ++i) {
        // The passed uvs are not read for texture 0.
        const Vector2 uv = texture == 0 ? kUntextured : uvs[i];
        vertices.push_back({corners[i].x, corners[i].y, uv.x, uv.y, r, g, b, a});
    }
    // The base was taken before the vertices were appended, so a second quad with base 4 adds 4,
    // 5, 6 and 4, 6, 7.
    indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    batches.back().indexCount += 6;
}

}  // namespace engine
