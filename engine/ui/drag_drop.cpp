/*
 * Moves an element with the pointer and settles it at the release. The begin records the start
 * position and the grab offset, and each drag event adds that offset to the pointer's position in
 * the parent's space. The end restores the start unless a drop target has called markDropped, so
 * the drop must come before the end.
 */
#include "engine/ui/drag_drop.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace engine {
namespace {

CanvasGroup& groupOf(GameObject& object) {
    auto* group = object.getComponent<CanvasGroup>();
    return group ? *group : *object.addComponent<CanvasGroup>();
}

Vector2 parentLocal(const RectTransform& rt, Vector2 screen) {
    if (auto* parent = rt.gameObject().parent()) {
        const Vector3 p = parent->transform().worldToLocalMatrix().multiplyPoint({screen.x, screen.y, 0});
        return {p.x, p.y};
    }
    return screen;
}

}  // namespace

void Draggable::onBeginDrag(PointerEventData& event) {
    auto* rt = getComponent<RectTransform>();
    if (!rt) return;
    dragging_ = true;
    dropped_ = false;
    startPosition_ = rt->anchoredPosition();
    // Taken from the press: an element at (100, 50) pressed at (110, 55) gets (-10, -5), so a
    // pointer at (210, 55) puts it at (200, 50).
    grabOffset_ = rt->anchoredPosition() - parentLocal(*rt, event.pressPosition);
    // Hits pass through the dragged element to whatever lies under the pointer.
    groupOf(gameObject()).blocksRaycasts = false;
    gameObject().setAsLastSibling();
    if (onBegin) onBegin();
    // Catches up at once with the distance covered before the drag began.
    onDrag(event);
}

void Draggable::onDrag(PointerEventData& event) {
    auto* rt = getComponent<RectTransform>();
    if (!rt || !dragging_) return;
    rt->setAnchoredPosition(parentLocal(*rt, event.position) + grabOffset_);
}

void Draggable::onEndDrag(PointerEventData&) {
    if (!dragging_) return;
    dragging_ = false;
    groupOf(gameObject()).blocksRaycasts = true;
    if (!dropped_ && returnWhenNotDropped) {
        if (auto* rt = getComponent<RectTransform>()) rt->setAnchoredPosition(startPosition_);
    }
    if (onEnd) onEnd(dropped_);
}

void DropTarget::onDrop(PointerEventData& event) {
    GameObject* dragged = event.dragged;
    // A missing callback or a false result leaves the element unmarked.
    if (!dragged || !onDropped || !onDropped(*dragged)) return;
    if (auto* draggable = dragged->getComponent<Draggable>()) draggable->markDropped();
}

}  // namespace engine
