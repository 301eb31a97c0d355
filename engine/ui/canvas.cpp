/*
 * Lays out a canvas from the root down. layout() derives a scale from the screen size, centres the
 * root with that scale and sizes it to the screen in canvas units. layoutChildren then places each
 * rect transform from its parent's rectangle, so parents come before children.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/renderer.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"

namespace engine {
namespace {

void layoutChildren(GameObject& parent, const Rect& parentRect) {
    for (auto* group : parent.getComponents<LayoutGroup>()) {
        if (!group->isActiveAndEnabled()) continue;
        group->arrange(parentRect);
        // Only the first active group arranges the children.
        break;
    }
    for (GameObject* child : parent.children()) {
        if (!child->activeSelf()) continue;
        auto* rt = child->getComponent<RectTransform>();
        if (!rt) {
            // Without a rect transform there is no rectangle to pass on, so the children get an
            // empty one.
            layoutChildren(*child, {});
            continue;
        }
        if (auto* fitter = child->getComponent<ContentSizeFitter>(); fitter && fitter->isActiveAndEnabled()) {
            fitter->fit();
        }
        rt->applyLayout(parentRect);
        layoutChildren(*child, rt->rect());
    }
}

}  // namespace

float Canvas::scaleFactor() const {
    const float w = static_cast<float>(Renderer::screenWidth()), h = static_cast<float>(Renderer::screenHeight());
    const float byWidth = std::log2(w / referenceResolution.x);
    const float byHeight = std::log2(h / referenceResolution.y);
    if (expand) return std::exp2(std::min(byWidth, byHeight));
    // Blending the logarithms averages ratios evenly: a 3840x1080 screen gives 1 and 0, so a match
    // of 0.5 yields 2^0.5, about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * std::clamp(match, 0.0f, 1.0f));
}

void Canvas::layout() {
    const float factor = scaleFactor();
    const float w = static_cast<float>(Renderer::screenWidth()), h = static_cast<float>(Renderer::screenHeight());
    Transform& t = transform();
    t.setLocalPosition({w * 0.5f, h * 0.5f, 0});
    t.setLocalRotation(Quaternion::identity());
    t.setLocalScale({factor, factor, 1});
    auto* rt = getComponent<RectTransform>();
    if (!rt) rt = gameObject().addComponent<RectTransform>();
    rt->setAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->setPivot({0.5f, 0.5f});
    rt->setAnchoredPosition({0, 0});
    // At a factor of 2, a 3840x2160 screen becomes 1920x1080 units, which the local scale turns
    // back into pixels.
    rt->setSizeDelta({w / factor, h / factor});
    layoutChildren(gameObject(), rt->rect());
}

Canvas* Canvas::of(const GameObject& object) { return object.getComponentInParent<Canvas>(); }

}  // namespace engine
