/*
 * Raises its icon by ten times the manager's promterSpeed per second, so 8 gives 80 units, until
 * it reaches kTop.
 */
#include "minigames/rally/promter_item.h"

#include <algorithm>

#include "engine/core/time.h"
#include "minigames/rally/miting_manager.h"

namespace vorn {

void PromterItem::update() {
    if (!rect || !MitingManager::instance) return;
    engine::Vector2 at = rect->anchoredPosition();
    if (at.y >= kTop) return;
    at.y += MitingManager::instance->promterSpeed * 10.0f * engine::Time::deltaTime();
    rect->setAnchoredPosition(at);
}

}  // namespace vorn
