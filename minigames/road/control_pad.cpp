/*
 * Turns pointer events into calls of the three hooks; a hook left unset is skipped.
 */
#include "minigames/road/control_pad.h"

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"

namespace vorn {

engine::Vector2 ControlPad::local(engine::Vector2 screen) const {
    auto* rect = gameObject().getComponent<engine::RectTransform>();
    // Taking off the rectangle's centre makes the result independent of the pivot; without a
    // rectangle the screen point passes through unchanged.
    return rect ? rect->screenToLocal(screen) - rect->rect().center() : screen;
}

void ControlPad::onPointerDown(engine::PointerEventData& event) {
    if (onDown) onDown(local(event.position));
}

void ControlPad::onDrag(engine::PointerEventData& event) {
    if (onMove) onMove(local(event.position));
}

void ControlPad::onPointerUp(engine::PointerEventData& /*event*/) {
    if (onUp) onUp();
}

}  // namespace vorn
