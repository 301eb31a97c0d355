#pragma once
// Developer switches, both off in every shipped build.
#include "engine/core/reset_registry.h"

namespace vorn {

struct DevSwitches {
    // Every cached document version counts as 0, so each login asks for everything.
    static inline bool alwaysReloadContents = false;
    // The content, map and language documents come from the application's own text
    // resources ("ContentsData", "Map", "Lang") instead of the secure store.
    static inline bool loadFromResources = false;
};

inline const bool devSwitchesResetRegistered = engine::ResetRegistry::add("DevSwitches", [] {
    DevSwitches::alwaysReloadContents = false;
    DevSwitches::loadFromResources = false;
});

}  // namespace vorn
