/*
 * Keeps one busy spinner alive through mInstance, which show fills and hide clears; the optional
 * timer is a routine on the spinner itself and ends in the same hide as an explicit call.
 */
#include "ui/activity_indicator.h"

#include "engine/core/clone_map.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "ui/dialog_support.h"

namespace vorn {

engine::Handle<ActivityIndicator> ActivityIndicator::mInstance;

void ActivityIndicator::show(float _waitTime) {
    if (mInstance) return;
    engine::GameObject* root = DialogSupport::create("ActivityIndicator", false);
    if (!root) return;
    auto* indicator = root->getComponent<ActivityIndicator>();
    mInstance = indicator;
    indicator->waitTimer.stop();
    if (_waitTime > 0.0f) indicator->waitTimer = indicator->startRoutine(indicator->hideAfter(_waitTime));
}

void ActivityIndicator::hide() {
    ActivityIndicator* indicator = mInstance.get();
    if (!indicator) return;
    indicator->waitTimer.stop();
    // Cleared before destroy, so a show that follows at once makes a new spinner instead of
    // finding the old one.
    mInstance = nullptr;
    indicator->gameObject().destroy();
}

engine::Routine ActivityIndicator::hideAfter(float seconds) {
    co_await engine::WaitRealSeconds{seconds};
    if (mInstance.get() == this) hide();
}

void ActivityIndicator::update() {
    if (engine::RectTransform* spinner = indicatorRect.get()) {
        // At -100 degrees per second a frame of 0.02 s turns it by -2 degrees, a full turn in 3.6
        // s.
        spinner->transform().rotate({0, 0, kDegreesPerSecond * engine::Time::deltaTime()});
    }
}

void ActivityIndicator::onCloned(const engine::CloneMap& map) { indicatorRect = map.map(indicatorRect); }

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("ActivityIndicator", [] { ActivityIndicator::mInstance = {}; });
}  // namespace

}  // namespace vorn
