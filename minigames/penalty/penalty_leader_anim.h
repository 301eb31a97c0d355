#pragma once
// Sits beside the leader's animator: the kick's event, when the foot meets the ball, kicks.
#include "engine/animation/animator.h"
#include "engine/core/component.h"

namespace vorn {

class PenaltyLeaderAnim : public engine::Component, public engine::AnimationEventReceiver {
public:
    void penaltyAnimKick();
    void onAnimationEvent(const engine::AnimationEvent& event) override;
};

}  // namespace vorn
