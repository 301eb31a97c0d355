#pragma once
// Pointer hooks of the road controls: a pad (the wheel, the slider, the arrows) hands its
// presses and drags on as points in its own rectangle, from its centre in canvas units; a
// hold button (throttle, brake) tells when it is pressed and released.
#include <functional>

#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/ui/pointer_events.h"

namespace vorn {

class ControlPad : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::BeginDragHandler,
                   public engine::DragHandler,
                   public engine::PointerUpHandler {
public:
    std::function<void(engine::Vector2)> onDown;
    std::function<void(engine::Vector2)> onMove;
    std::function<void()> onUp;

    void onPointerDown(engine::PointerEventData& event) override;
    void onBeginDrag(engine::PointerEventData& /*event*/) override {}
    void onDrag(engine::PointerEventData& event) override;
    void onPointerUp(engine::PointerEventData& event) override;

private:
    engine::Vector2 local(engine::Vector2 screen) const;
};

}  // namespace vorn
