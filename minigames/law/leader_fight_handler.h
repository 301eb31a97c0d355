#pragma once
// Sits beside the fighter's animator and hands its striking and recovering events to the
// council.
#include "engine/animation/animator.h"
#include "engine/core/component.h"

namespace vorn {

class LeaderFightHandler : public engine::Component, public engine::AnimationEventReceiver {
public:
    void onAnimationEvent(const engine::AnimationEvent& event) override;
};

}  // namespace vorn
