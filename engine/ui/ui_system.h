#pragma once
// Plugs the UI into the frame loop: pointer events in the update phase, the layout of every
// canvas in the late phase, and drawing every canvas over the 3D scene.
#include <functional>

#include "engine/render/render_frame.h"

namespace engine {

class Canvas;
class GameObject;
class Graphic;

class UiSystem {
public:
    // Once per process; also installs the renderer.
    static void install();
    // Lays out every canvas now (the frame loop does it every frame).
    static void layoutNow();
    static void draw(OverlayList& list);

    // Canvases by sorting order, then scene order.
    static std::vector<Canvas*> canvases();
    // Every active graphic in drawing order, with its clip in screen pixels (none if unclipped).
    struct Entry {
        Graphic* graphic;
        bool clipped;
        Rect clip;
        float alpha;
        bool raycastable;
    };
    static void walk(const std::function<void(const Entry&)>& visitor);
};

}  // namespace engine
