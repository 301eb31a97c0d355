/*
 * Both lookups are a plain find that adds no entry, so an unrecorded pointer comes back unchanged.
 */
#include "engine/core/clone_map.h"

namespace engine {

GameObject* CloneMap::map(GameObject* original) const {
    const auto it = objects_.find(original);
    return it == objects_.end() ? original : it->second;
}

Component* CloneMap::map(Component* original) const {
    const auto it = components_.find(original);
    return it == components_.end() ? original : it->second;
}

}  // namespace engine
