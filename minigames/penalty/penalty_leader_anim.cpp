/*
 * Turns the leader's penaltyAnimKick animation event into a call of kicked() on the current
 * Penalty, if one exists.
 */
#include "minigames/penalty/penalty_leader_anim.h"

#include "minigames/penalty/penalty.h"

namespace vorn {

void PenaltyLeaderAnim::penaltyAnimKick() {
    if (Penalty* penalty = Penalty::instance.get()) penalty->kicked();
}

void PenaltyLeaderAnim::onAnimationEvent(const engine::AnimationEvent& event) {
    if (event.name == "penaltyAnimKick") penaltyAnimKick();
}

}  // namespace vorn
