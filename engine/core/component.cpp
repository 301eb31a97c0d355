/*
 * Checks a component's own state, then passes enabling, routines and destruction on to the current
 * World, which does the actual work.
 */
#include "engine/core/component.h"

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// The other members take their defaults, so the copy has no owner or registry entry until
// GameObject::attach.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    // Freed without a teardown (its object went with a tree): leave no stale entry behind.
    if (registryIndex_ >= 0) World::current().forget(*this);
}

Transform& Component::transform() const { return owner_->transform(); }

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before attachment only the flag changes; there is no object yet whose callbacks could run.
    if (owner_ && !destroyed_) World::current().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

RoutineHandle Component::startRoutine(Routine routine) {
    if (!owner_ || destroyed_ || !owner_->activeInHierarchy()) {
        Log::warning("routine not started: '" + (owner_ ? owner_->name() : std::string("?")) +
                     "' is not active");
        return {};
    }
    return World::current().routines().start(*this, std::move(routine));
}

void Component::stopRoutine(const RoutineHandle& routine) { routine.stop(); }

void Component::stopAllRoutines() { World::current().routines().stopOwnedBy({this}); }

void Component::destroy() {
    if (destroyPending_ || destroyed_) return;
    // Set before the request, so a repeated call returns early and World is asked once.
    destroyPending_ = true;
    World::current().requestDestroy(*this);
}

}  // namespace engine
