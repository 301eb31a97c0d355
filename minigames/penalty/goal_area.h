#pragma once
// The goal on screen: a press stops the aim, holding loads the power, the release kicks.
#include "engine/core/component.h"
#include "engine/ui/pointer_events.h"

namespace vorn {

class GoalArea : public engine::Component, public engine::PointerDownHandler, public engine::PointerUpHandler {
public:
    void onPointerDown(engine::PointerEventData& event) override;
    void onPointerUp(engine::PointerEventData& event) override;
};

}  // namespace vorn
