/*
 * Runs the UI's share of a frame and provides the one traversal that visits graphics in drawing
 * order. Pointer events are processed in the update phase, layout and scroll settling follow in
 * the late phase, and the overlay builder then draws through walk. Canvases are collected again on
 * each call, so no list of them has to be kept in step with the scene.
 */
#include "engine/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

namespace engine {
namespace {

// Clip, alpha and raycastable are passed by value, so what an object changes reaches its own
// subtree and not its siblings. Alphas multiply: a 0.5 group inside a 0.5 group gives 0.25. One
// enabled group that does not block raycasts turns them off for everything below it. An inactive
// object drops its whole subtree.
void walkObject(GameObject& object, bool clipped, Rect clip, float alpha, bool raycastable,
                const std::function<void(const UiSystem::Entry&)>& visitor) {
    if (!object.activeSelf()) return;
    for (auto* group : object.getComponents<CanvasGroup>()) {
        if (!group->enabled()) continue;
        alpha *= group->alpha();
        raycastable = raycastable && group->blocksRaycasts;
    }
    if (auto* mask = object.getComponent<RectMask>(); mask && mask->enabled()) {
        if (auto* rt = object.getComponent<RectTransform>()) {
            const Rect r = rt->screenRect();
            clip = clipped ? Rect::intersect(clip, r) : r;
            clipped = true;
        }
    }
    // Graphics are visited before the children, which puts children on top of their parent.
    for (auto* graphic : object.getComponents<Graphic>()) {
        if (graphic->enabled()) visitor({graphic, clipped, clip, alpha, raycastable});
    }
    for (GameObject* child : object.children()) walkObject(*child, clipped, clip, alpha, raycastable, visitor);
}

// Rounds outwards so partly covered pixels stay inside: x 10.2 with width 5.1 ends at 15.3 and
// becomes 10 to 16, width 6. Negative sizes become 0, which draw takes as nothing to show.
PixelRect toPixels(const Rect& r) {
    const int x0 = static_cast<int>(std::floor(r.x)), y0 = static_cast<int>(std::floor(r.y));
    const int x1 = static_cast<int>(std::ceil(r.xMax())), y1 = static_cast<int>(std::ceil(r.yMax()));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void UiSystem::install() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    Renderer::install();
    FrameLoop::addSystem(FramePhase::Update, [] { EventSystem::process(); });
    FrameLoop::addSystem(FramePhase::Late, [] {
        // Scroll rectangles settle against fresh rectangles, and a second layout is paid for only
        // if one of them moved.
        layoutNow();
        bool moved = false;
        for (ScrollRect* scroll : GameObject::findObjectsOfType<ScrollRect>()) {
            // settle() stands on the left of the || so that it runs even after another one has
            // moved.
            if (scroll->isActiveAndEnabled()) moved = scroll->settle() || moved;
        }
        if (moved) layoutNow();
    });
    Renderer::addOverlayBuilder([](OverlayList& list) { draw(list); });
    World::addResetListener([] { EventSystem::reset(); });
}

std::vector<Canvas*> UiSystem::canvases() {
    std::vector<Canvas*> found;
    for (GameObject* root : GameObject::roots()) {
        if (!root->activeSelf()) continue;
        if (auto* canvas = root->getComponent<Canvas>(); canvas && canvas->enabled()) found.push_back(canvas);
    }
    // The stable sort keeps canvases with equal sorting orders in scene order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return found;
}

void UiSystem::layoutNow() {
    for (Canvas* canvas : canvases()) canvas->layout();
}

void UiSystem::walk(const std::function<void(const Entry&)>& visitor) {
    for (Canvas* canvas : canvases()) walkObject(canvas->gameObject(), false, {}, 1.0f, true, visitor);
}

void UiSystem::draw(OverlayList& list) {
    walk([&](const Entry& e) {
        if (e.alpha <= 0.0f) return;
        UiDrawContext context;
        context.list = &list;
        context.toScreen = e.graphic->transform().localToWorldMatrix();
        context.alpha = e.alpha;
        const PixelRect clip = toPixels(e.clip);
        if (e.clipped) {
            if (clip.width == 0 || clip.height == 0) return;
            // Points at a local, so the context is good only for the draw call below.
            context.clip = &clip;
        }
        // The canvas scale only: a text being scaled by a tween keeps its rasterised size.
        const Canvas* canvas = Canvas::of(e.graphic->gameObject());
        context.pixelsPerUnit = canvas ? std::max(0.05f, canvas->scaleFactor()) : 1.0f;
        e.graphic->draw(context);
    });
}

}  // namespace engine
