/*
 * Owns the running tweens and steps them in the order they were added. Creating the singleton
 * hooks step into the update phase and clears the list on a world reset. Killing only marks a
 * tween as finished; the entry leaves the list at the end of the next outermost step.
 */
#include "engine/tween/tween_manager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

TweenManager& TweenManager::instance() {
    static TweenManager manager;
    return manager;
}

TweenManager::TweenManager() {
    FrameLoop::addSystem(FramePhase::Update, [this] { step(Time::deltaTime(), Time::unscaledDeltaTime()); });
    World::addResetListener([this] { tweens_.clear(); });
}

TweenHandle TweenManager::add(std::shared_ptr<Tween> tween) {
    // The handle takes its weak reference before the move below empties the pointer.
    TweenHandle handle(tween);
    tweens_.push_back(std::move(tween));
    return handle;
}

void TweenManager::step(float scaledDelta, float realDelta) {
    ++stepDepth_;
    // Callbacks may add tweens (stepped from the next frame) or kill any tween.
    const size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        // Indexed access and an owning copy, because a callback that adds a tween may reallocate
        // the vector during this loop.
        const std::shared_ptr<Tween> tween = tweens_[i];
        try {
            tween->step(scaledDelta, realDelta);
        } catch (const std::exception& e) {
            // A failing callback ends its own tween only.
            Log::error(std::string("tween stopped by an error in a callback: ") + e.what());
            tween->kill(false);
        }
    }
    --stepDepth_;
    if (stepDepth_ == 0) {
        // Only the outermost step erases; a nested one would shift the indices the outer loop is
        // using.
        std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return !t->isActive(); });
    }
}

void TweenManager::kill(const GameObject* target, bool complete) {
    if (!target) return;
    // Iterates a copy, since completing a tween runs callbacks that may add others. Those new
    // tweens are not killed by this call.
    const auto snapshot = tweens_;
    for (const auto& tween : snapshot) {
        if (tween->targets(target)) tween->kill(complete);
    }
}

void TweenManager::killAll(bool complete) {
    const auto snapshot = tweens_;
    for (const auto& tween : snapshot) tween->kill(complete);
}

int TweenManager::activeCount() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) { return t->isActive(); }));
}

}  // namespace engine
