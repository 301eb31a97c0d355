#pragma once
// Sits on the ball: entering the goal's trigger reports a goal.
#include "engine/core/component.h"
#include "engine/physics/contact.h"

namespace vorn {

class PenaltyBall : public engine::Component, public engine::ContactListener {
public:
    static constexpr const char* kGoalTrigger = "goalTrigger";
    void onTriggerEnter(const engine::Contact& contact) override;
};

}  // namespace vorn
