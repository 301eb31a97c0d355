/*
 * Forwards the ball's entry into the collider named kGoalTrigger to the current Penalty, if any.
 */
#include "minigames/penalty/penalty_ball.h"

#include "minigames/penalty/penalty.h"

namespace vorn {

void PenaltyBall::onTriggerEnter(const engine::Contact& contact) {
    if (contact.otherName != kGoalTrigger) return;
    if (Penalty* penalty = Penalty::instance.get()) penalty->ballInGoal();
}

}  // namespace vorn
