#pragma once
// A scroll view: a content rectangle moved by dragging inside a viewport, kept inside its
// bounds (clamped), and gliding on after a release with the velocity it had (inertia).
// Give the viewport a RectMask so the content is clipped to it.
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect&) = default;

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // this object's rectangle when not set
    bool horizontal = false;
    bool vertical = true;
    bool inertia = true;
    // The part of the velocity left after one second.
    float decelerationRate = 0.135f;

    Vector2 velocity() const { return velocity_; }
    void stopMovement() { velocity_ = {}; }
    // 0 at the bottom (or left) end, 1 at the top (or right) end.
    float verticalNormalizedPosition() const;
    void setVerticalNormalizedPosition(float t);
    void scrollToTop() { setVerticalNormalizedPosition(1.0f); }
    // Moves the content so that the child's top edge meets the viewport's top (clamped).
    void scrollToChild(const RectTransform& child);

    void onBeginDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onEndDrag(PointerEventData& event) override;

    // Glides and clamps after the layout pass (the UI system calls it every frame); true when
    // the content moved.
    bool settle();

protected:
    void onCloned(const CloneMap& map) override;

private:
    RectTransform* viewRect() const;
    // Content bounds and viewport, both in the viewport's local units.
    Rect contentBounds() const;
    Vector2 clampOffset(Vector2 position) const;
    bool dragging_ = false;
    Vector2 velocity_{};
    Vector2 lastLocal_{};
};

}  // namespace engine
