/*
 * Passes presses and releases on the goal to the current Penalty, and drops them when there is
 * none.
 */
#include "minigames/penalty/goal_area.h"

#include "minigames/penalty/penalty.h"

namespace vorn {

void GoalArea::onPointerDown(engine::PointerEventData&) {
    if (Penalty* penalty = Penalty::instance.get()) penalty->onGoalPointerDown();
}

void GoalArea::onPointerUp(engine::PointerEventData&) {
    if (Penalty* penalty = Penalty::instance.get()) penalty->onGoalPointerUp();
}

}  // namespace vorn
