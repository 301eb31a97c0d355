#pragma once
// What one frame asks the backend to draw: camera passes (each with its target, viewport,
// clear, light and draw items) and then the screen overlay (the UI), in that order.
#include <cstdint>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/matrix4.h"
#include "engine/render/rect.h"

namespace engine {

// Backend object id; 0 is none.
using GpuId = std::uint32_t;

struct DrawItem {
    Matrix4 model;
    GpuId mesh = 0;
    GpuId texture = 0;
    Color color;
    bool lit = true;
    bool cullBack = false;  // a closed mesh drawn without a mirroring scale
    float viewDepth = 0.0f;  // front-to-back order of opaque runs, back-to-front of blended items
};

struct LightSetup {
    bool enabled = false;
    Vector3 direction{0, -1, 0};  // the way the light travels
    Color color = Color::white();
    float intensity = 1.0f;
    Color ambient{0.35f, 0.35f, 0.4f, 1.0f};
};

struct CameraPass {
    Matrix4 view;
    Matrix4 projection;
    GpuId target = 0;  // 0: the screen
    int targetWidth = 0;
    int targetHeight = 0;
    PixelRect viewport;
    bool clearColor = true;
    bool clearDepth = true;
    Color background = Color::black();
    LightSetup light;
    std::vector<DrawItem> opaque;
    std::vector<DrawItem> transparent;
};

// Screen-space triangles in pixels, origin at the bottom left, drawn in order.
struct OverlayVertex {
    float x, y, u, v;
    std::uint8_t r, g, b, a;
};

struct OverlayBatch {
    GpuId texture = 0;  // 0: drawn without a texture fetch
    // Holds an untextured quad of at least kPlainArea, so it stays without a texture.
    bool wide = false;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    bool clipped = false;
    PixelRect clip;
};

struct OverlayList {
    // The uv of a quad drawn without a texture: the backend draws its plain colour.
    static constexpr Vector2 kUntextured{-1.0f, -1.0f};
    // An untextured quad this large (square pixels, about a rasteriser tile) is worth a draw call
    // of its own without a texture fetch; a smaller one joins whatever batch is open.
    static constexpr float kPlainArea = 64.0f * 64.0f;

    std::vector<OverlayVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<OverlayBatch> batches;

    void clear();
    // Corners counter-clockwise from the bottom left; uv likewise.
    void addQuad(GpuId texture, const Vector2 corners[4], const Vector2 uvs[4], Color color,
                 const PixelRect* clip = nullptr);
};

struct FrameRequest {
    int width = 0;
    int height = 0;
    Color clear = Color::black();
    std::vector<CameraPass> passes;
    const OverlayList* overlay = nullptr;
};

struct FrameStats {
    int drawCalls = 0;
    int triangles = 0;
    int meshUploads = 0;
    int textureUploads = 0;
};

}  // namespace engine
