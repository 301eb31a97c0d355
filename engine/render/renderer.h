#pragma once
// The process-wide renderer: holds the backend, the screen size and the overlay builders
// (the UI), and once per frame gathers the scene's cameras, meshes and light into a frame
// request for the backend. Installed as a render system of the frame loop.
#include <functional>
#include <memory>
#include <vector>

#include "engine/render/render_backend.h"

namespace engine {

class Renderer {
public:
    // Replaces the backend (a null backend until one is set). GPU copies made by the old
    // backend are dropped and re-created on next use.
    static void setBackend(std::unique_ptr<RenderBackend> backend);
    static RenderBackend& backend();
    // Bumped on every backend change, so resources know their GPU copy is stale.
    static int generation();

    static void setScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();
    static void setClearColor(Color color);

    // Adds screen-space geometry to the frame, after every camera. Builders run in order.
    using OverlayBuilder = std::function<void(OverlayList&)>;
    static int addOverlayBuilder(OverlayBuilder builder);
    static void removeOverlayBuilder(int id);

    // Registers the per-frame render with the frame loop (once per process).
    static void install();
    // Renders the scene now (the frame loop's render system does this every frame).
    static void renderFrame();
    static std::vector<std::uint8_t> readScreenPixels();
    static const FrameStats& lastFrameStats() { return backend().lastFrameStats(); }
};

}  // namespace engine
