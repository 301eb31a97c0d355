/*
 * Stands in for a GPU with bookkeeping: maps from id to triangle count, size or clear colour.
 * Creating and updating objects fills the maps and counts uploads, which the next render moves
 * into that frame's stats. Rendering then adds draw calls and triangles from the lists and records
 * clear colours, which readPixels turns into a uniform image.
 */
#include "engine/render/null_render_backend.h"

#include <algorithm>
#include <cmath>

namespace engine {

GpuId NullRenderBackend::createMesh(const MeshData& data) {
    // Meshes, textures and targets share this counter, so an id is not reused across kinds;
    // starting at 1 leaves 0 for the screen.
    const GpuId id = next_++;
    meshTriangles_[id] = static_cast<int>(data.indices.size() / 3);
    countMeshUpload();
    return id;
}

void NullRenderBackend::updateMesh(GpuId mesh, const MeshData& data) {
    // An unknown id is not added to the map, yet the upload is still counted.
    if (meshTriangles_.count(mesh)) meshTriangles_[mesh] = static_cast<int>(data.indices.size() / 3);
    countMeshUpload();
}

void NullRenderBackend::destroyMesh(GpuId mesh) { meshTriangles_.erase(mesh); }

GpuId NullRenderBackend::createTexture(int width, int height, const std::uint8_t*, bool) {
    const GpuId id = next_++;
    textures_[id] = {width, height};
    countTextureUpload();
    return id;
}

void NullRenderBackend::updateTexture(GpuId texture, int width, int height, const std::uint8_t*) {
    if (textures_.count(texture)) textures_[texture] = {width, height};
    countTextureUpload();
}

void NullRenderBackend::destroyTexture(GpuId texture) { textures_.erase(texture); }

GpuId NullRenderBackend::createRenderTarget(int width, int height, GpuId* colorTexture) {
    const GpuId id = next_++;
    targetClear_[id] = Color::clear();
    // The colour texture gets its own id and counts as an upload. Destroying the target here
    // leaves it in place, so it needs its own destroyTexture.
    if (colorTexture) *colorTexture = createTexture(width, height, nullptr, true);
    return id;
}

void NullRenderBackend::destroyRenderTarget(GpuId target) { targetClear_.erase(target); }

void NullRenderBackend::render(const FrameRequest& frame) {
    beginFrameStats();
    targetClear_[0] = frame.clear;
    for (const auto& pass : frame.passes) {
        // Passes run in order, so when several clear the same target the last one decides what
        // readPixels returns.
        if (pass.clearColor) targetClear_[pass.target] = pass.background;
        for (const auto* items : {&pass.opaque, &pass.transparent}) {
            for (const auto& item : *items) {
                ++stats_.drawCalls;
                auto it = meshTriangles_.find(item.mesh);
                // An item whose mesh is unknown still counts as a draw call but adds no triangles.
                if (it != meshTriangles_.end()) stats_.triangles += it->second;
            }
        }
    }
    if (frame.overlay) {
        stats_.drawCalls += static_cast<int>(frame.overlay->batches.size());
        stats_.triangles += static_cast<int>(frame.overlay->indices.size() / 3);
    }
}

std::vector<std::uint8_t> NullRenderBackend::readPixels(GpuId target, int width, int height) {
    const Color c = targetClear_.count(target) ? targetClear_[target] : Color::clear();
    // Clamping comes first so that the cast cannot wrap; 0.5 becomes 127.5 and rounds to 128.
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    std::vector<std::uint8_t> pixels(static_cast<size_t>(std::max(0, width * height)) * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = byte(c.r);
        pixels[i + 1] = byte(c.g);
        pixels[i + 2] = byte(c.b);
        pixels[i + 3] = byte(c.a);
    }
    return pixels;
}

}  // namespace engine
