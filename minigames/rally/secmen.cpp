/*
 * Passes a voter's mood to its animator, and has each guard wait a random 2 to 10 seconds before
 * taking his stance.
 */
#include "minigames/rally/secmen.h"

#include "engine/core/random.h"

namespace vorn {

void Secmen::setAnimState(int state) {
    animState = state;
    if (animator) animator->setInteger("animState", state);
}

void Guard::start() { startRoutine(takeStance()); }

engine::Routine Guard::takeStance() {
    co_await engine::WaitSeconds{engine::Random::range(2.0f, 10.0f)};
    if (anim) anim->setBool("guard", true);
}

}  // namespace vorn
