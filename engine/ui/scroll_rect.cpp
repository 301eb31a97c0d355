/*
 * Moves the content by changing its anchored position, from drags, direct calls or the glide in
 * settle. Each path works out a shift in the viewport's local units and, apart from the normalized
 * setter, corrects it through clampOffset. Bounds are read from the transforms, which follow the
 * anchored position only at the next layout, so a planned shift has to be passed to clampOffset
 * rather than applied first.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clone_map.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"

namespace engine {

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return getComponent<RectTransform>();
}

// Goes through screen space, so scale or rotation between content and viewport is accounted for;
// the result is the box around the four corners.
Rect ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return {};
    Vector2 corners[4];
    c->screenCorners(corners);
    Vector2 lo = v->screenToLocal(corners[0]), hi = lo;
    for (auto p : corners) {
        const Vector2 l = v->screenToLocal(p);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    return Rect::fromMinMax(lo, hi);
}

// How far the content must move to stay over the viewport.
Vector2 ScrollRect::clampOffset(Vector2 shift) const {
    RectTransform* v = viewRect();
    if (!v) return {};
    const Rect view = v->rect();
    Rect b = contentBounds();
    b.x += shift.x;
    b.y += shift.y;
    Vector2 fix{};
    // Returns the correction for one axis. With a view of 0 to 100 and content of 0 to 300, a
    // shift of 20 would open a gap at the low end, so -20 comes back. Content smaller than the
    // view is pinned to its top or left edge.
    auto axis = [](float lo, float hi, float viewLo, float viewHi, bool topAligned) {
        if (hi - lo <= viewHi - viewLo) return topAligned ? viewHi - hi : viewLo - lo;
        if (lo > viewLo) return viewLo - lo;
        if (hi < viewHi) return viewHi - hi;
        return 0.0f;
    };
    if (horizontal) fix.x = axis(b.x, b.xMax(), view.x, view.xMax(), false);
    if (vertical) fix.y = axis(b.y, b.yMax(), view.y, view.yMax(), true);
    return fix;
}

float ScrollRect::verticalNormalizedPosition() const {
    RectTransform* v = viewRect();
    if (!v) return 0.0f;
    const Rect view = v->rect(), b = contentBounds();
    const float range = b.height - view.height;
    if (range <= 0) return 1.0f;
    // With 300 of content in a view of 100 the range is 200; content reaching 50 below the view
    // gives 0.25.
    return std::clamp((view.y - b.y) / range, 0.0f, 1.0f);
}

void ScrollRect::setVerticalNormalizedPosition(float t) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    const Rect view = v->rect(), b = contentBounds();
    const float range = std::max(0.0f, b.height - view.height);
    const float wantedBottom = view.y - std::clamp(t, 0.0f, 1.0f) * range;
    c->setAnchoredPosition(c->anchoredPosition() + Vector2{0, wantedBottom - b.y});
    velocity_ = {};
}

void ScrollRect::scrollToChild(const RectTransform& child) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v) return;
    const Rect childRect = child.screenRect();
    const float childTop = v->screenToLocal({childRect.x, childRect.yMax()}).y;
    const Vector2 shift{0, v->rect().yMax() - childTop};
    c->setAnchoredPosition(c->anchoredPosition() + shift + clampOffset(shift));
    velocity_ = {};
}

void ScrollRect::onBeginDrag(PointerEventData& event) {
    RectTransform* v = viewRect();
    if (!v) return;
    dragging_ = true;
    velocity_ = {};
    lastLocal_ = v->screenToLocal(event.position);
}

void ScrollRect::onDrag(PointerEventData& event) {
    RectTransform* c = content.get();
    RectTransform* v = viewRect();
    if (!c || !v || !dragging_) return;
    const Vector2 local = v->screenToLocal(event.position);
    Vector2 shift = local - lastLocal_;
    // Follows the pointer even when the content is held at an edge, so reversing the drag moves it
    // at once.
    lastLocal_ = local;
    if (!horizontal) shift.x = 0;
    if (!vertical) shift.y = 0;
    shift += clampOffset(shift);
    c->setAnchoredPosition(c->anchoredPosition() + shift);
    const float dt = Time::unscaledDeltaTime();
    // Averages with the previous value to smooth jitter: a steady 600 from rest reads 300, then
    // 450. A zero time step is skipped, as it would divide by zero.
    if (dt > 0) velocity_ = Vector2::lerpUnclamped(velocity_, shift / dt, 0.5f);
}

void ScrollRect::onEndDrag(PointerEventData&) { dragging_ = false; }

bool ScrollRect::settle() {
    RectTransform* c = content.get();
    if (!c || dragging_) return false;
    const float dt = Time::unscaledDeltaTime();
    Vector2 shift{};
    if (inertia && (std::fabs(velocity_.x) > 1.0f || std::fabs(velocity_.y) > 1.0f)) {
        // The power makes the slowdown independent of frame rate: two half-second steps leave the
        // same fraction as one full second.
        velocity_ = velocity_ * std::pow(decelerationRate, dt);
        shift = velocity_ * dt;
    } else {
        velocity_ = {};
    }
    // Runs even without a glide, so content that was resized is brought back; an axis that needed
    // correcting loses its speed.
    const Vector2 fix = clampOffset(shift);
    if (fix.x != 0) velocity_.x = 0;
    if (fix.y != 0) velocity_.y = 0;
    shift += fix;
    if (shift.x == 0 && shift.y == 0) return false;
    c->setAnchoredPosition(c->anchoredPosition() + shift);
    return true;
}

// The copied handles are remapped so that the clone scrolls its own content.
void ScrollRect::onCloned(const CloneMap& map) {
    content = map.map(content);
    viewport = map.map(viewport);
}

}  // namespace engine
