#pragma once
// What the next party-board meeting is about: a meeting called to choose the party's
// politics rather than the board day's.
#include "engine/core/reset_registry.h"

namespace vorn {

struct BoardRequest {
    static inline bool forPolitics = false;
};

inline const bool boardRequestResetRegistered = engine::ResetRegistry::add("BoardRequest", [] { BoardRequest::forPolitics = false; });

}  // namespace vorn
