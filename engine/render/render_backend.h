#pragma once
// The drawing layer under the renderer. The null backend keeps the objects and counts the
// work without a GPU (headless runs, tests); the GL backend draws with OpenGL 3.3 core.
// Pixels are RGBA, 8 bits a channel, rows from the top.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/mesh_data.h"
#include "engine/render/render_frame.h"

namespace engine {

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual const char* name() const = 0;

    virtual GpuId createMesh(const MeshData& data) = 0;
    virtual void updateMesh(GpuId mesh, const MeshData& data) = 0;
    virtual void destroyMesh(GpuId mesh) = 0;

    virtual GpuId createTexture(int width, int height, const std::uint8_t* rgba, bool smooth) = 0;
    virtual void updateTexture(GpuId texture, int width, int height, const std::uint8_t* rgba) = 0;
    virtual void destroyTexture(GpuId texture) = 0;

    // A framebuffer with a colour texture (returned in `colorTexture`) and a depth buffer.
    virtual GpuId createRenderTarget(int width, int height, GpuId* colorTexture) = 0;
    virtual void destroyRenderTarget(GpuId target) = 0;

    virtual void render(const FrameRequest& frame) = 0;
    // Target 0 reads the screen as last rendered.
    virtual std::vector<std::uint8_t> readPixels(GpuId target, int width, int height) = 0;

    // What the last rendered frame drew, and the uploads made while it was prepared.
    const FrameStats& lastFrameStats() const { return stats_; }

protected:
    void countMeshUpload() { ++pending_.meshUploads; }
    void countTextureUpload() { ++pending_.textureUploads; }
    // Starts the stats of a frame being rendered with the uploads made since the last one.
    void beginFrameStats() {
        stats_ = pending_;
        pending_ = {};
    }
    FrameStats stats_;

private:
    FrameStats pending_;
};

}  // namespace engine
