#pragma once
// Draws with OpenGL 3.3 core (through libepoxy). Needs a current GL context for its whole
// life, on the thread that made it; the app creates it after the window's context.
#include <map>
#include <memory>

#include "engine/render/render_backend.h"

namespace engine {

class GlRenderBackend : public RenderBackend {
public:
    // Null, with an error line, when the context lacks what the shaders need.
    static std::unique_ptr<GlRenderBackend> create();
    ~GlRenderBackend() override;

    const char* name() const override { return "opengl"; }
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

private:
    struct State;
    GlRenderBackend();
    void drawPass(const CameraPass& pass);
    void drawOverlay(const OverlayList& overlay, int width, int height);
    void awaitPreviousFrame();
    std::unique_ptr<State> s_;
};

}  // namespace engine
