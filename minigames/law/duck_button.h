#pragma once
// The duck button: held, the fighter crouches and the clock stands still; tapped, he ducks
// once.
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace vorn {

class DuckButton : public engine::Component,
                   public engine::PointerDownHandler,
                   public engine::PointerUpHandler,
                   public engine::PointerClickHandler {
public:
    void onPointerDown(engine::PointerEventData& event) override;
    void onPointerUp(engine::PointerEventData& event) override;
    void onPointerClick(engine::PointerEventData& event) override;
};

}  // namespace vorn
