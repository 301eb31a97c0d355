#pragma once
// A backend without a GPU: it keeps meshes, textures and targets, counts what a frame would
// draw, and reads back each target filled with the colour it was last cleared to.
#include <map>

#include "engine/render/render_backend.h"

namespace engine {

class NullRenderBackend : public RenderBackend {
public:
    const char* name() const override { return "null"; }

    GpuId createMesh(const MeshData& data) override;
    void updateMesh(GpuId mesh, const MeshData& data) override;
    void destroyMesh(GpuId mesh) override;
    GpuId createTexture(int width, int height, const std::uint8_t* rgba, bool smooth) override;
    void updateTexture(GpuId texture, int width, int height, const std::uint8_t* rgba) override;
    void destroyTexture(GpuId texture) override;
    GpuId createRenderTarget(int width, int height, GpuId* colorTexture) override;
    void destroyRenderTarget(GpuId target) override;
    void render(const FrameRequest& frame) override;
    std::vector<std::uint8_t> readPixels(GpuId target, int width, int height) override;

    int meshCount() const { return static_cast<int>(meshTriangles_.size()); }
    int textureCount() const { return static_cast<int>(textures_.size()); }
    int targetCount() const { return static_cast<int>(targetClear_.size()); }

private:
    GpuId next_ = 1;
    std::map<GpuId, int> meshTriangles_;
    std::map<GpuId, std::pair<int, int>> textures_;
    std::map<GpuId, Color> targetClear_;
};

}  // namespace engine
