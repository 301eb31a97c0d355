#pragma once
// Drag and drop of a UI element: while dragged it follows the pointer (over everything else,
// hits passing through it so the drop target beneath can be found); a DropTarget under the
// pointer at the release receives it, otherwise it returns to where it started.
#include <functional>

#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Draggable : public Component, public BeginDragHandler, public DragHandler, public EndDragHandler {
public:
    Draggable() = default;
    Draggable(const Draggable&) = default;

    bool returnWhenNotDropped = true;
    std::function<void()> onBegin;
    std::function<void(bool dropped)> onEnd;

    bool isDragging() const { return dragging_; }
    void onBeginDrag(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
    void onEndDrag(PointerEventData& event) override;
    // Called by a drop target that accepted this element.
    void markDropped() { dropped_ = true; }

private:
    bool dragging_ = false;
    bool dropped_ = false;
    Vector2 startPosition_{};
    Vector2 grabOffset_{};
};

class DropTarget : public Component, public DropHandler {
public:
    DropTarget() = default;
    DropTarget(const DropTarget&) = default;
    // Runs with the dropped object; returning true accepts it.
    std::function<bool(GameObject& dropped)> onDropped;
    void onDrop(PointerEventData& event) override;
};

}  // namespace engine
