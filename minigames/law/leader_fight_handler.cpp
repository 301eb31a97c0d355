/*
 * Forwards each animation event by name to the current Council, if there is one.
 */
#include "minigames/law/leader_fight_handler.h"

#include "minigames/law/council.h"

namespace vorn {

void LeaderFightHandler::onAnimationEvent(const engine::AnimationEvent& event) {
    if (Council* council = Council::instance.get()) council->onFighterEvent(event.name);
}

}  // namespace vorn
