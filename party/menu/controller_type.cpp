/*
 * Reads, stores and cycles the steering scheme, with a cached copy in front of the preference
 * store. NONE in the cache means "not read yet", so the first get() goes to the store and later
 * ones do not, while set() updates both.
 */
#include "party/menu/controller_type.h"

#include "engine/core/reset_registry.h"
#include "engine/platform/prefs_store.h"

namespace vorn {

namespace {
ControllerType& cached() {
    static ControllerType value = ControllerType::NONE;
    return value;
}
}  // namespace

ControllerType ControllerSetting::get() {
    if (cached() != ControllerType::NONE) return cached();
    engine::PrefsStore& store = engine::PrefsStore::current();
    // The default is only cached, not written, so the store still shows that nothing was chosen.
    if (!store.hasKey(kKey)) {
        cached() = ControllerType::SLIDE;
        return cached();
    }
    int stored = store.getInt(kKey, static_cast<int>(ControllerType::SLIDE));
    // A stored 1 becomes 3 in the store as well as in the cache.
    if (stored == static_cast<int>(ControllerType::DIRECTION)) {
        stored = static_cast<int>(ControllerType::SLIDE);
        store.setInt(kKey, stored);
    }
    cached() = static_cast<ControllerType>(stored);
    return cached();
}

void ControllerSetting::set(ControllerType type) {
    cached() = type;
    engine::PrefsStore& store = engine::PrefsStore::current();
    store.setInt(kKey, static_cast<int>(type));
    store.save();
}

ControllerType ControllerSetting::next(ControllerType type) {
    switch (type) {
        case ControllerType::SLIDE: return ControllerType::ARROW;
        case ControllerType::ARROW: return ControllerType::GYRO;
        // GYRO wraps round to the slider, and NONE and DIRECTION also enter the cycle there.
        default: return ControllerType::SLIDE;
    }
}

namespace {
// Putting NONE back makes the next get() read the store again.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("ControllerSetting", [] { cached() = ControllerType::NONE; });
}  // namespace

}  // namespace vorn
