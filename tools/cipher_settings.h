#pragma once
// The cipher's key and IV for the operator commands: settings "prm_key" and "prm_iv" of the
// settings file (--config FILE, else the user's settings), the deployment defaults otherwise.
#include <string>

#include "engine/platform/data_paths.h"

namespace vorn::tools {

// False, after a line on stderr, when the settings cannot be read or hold an unusable pair.
bool configureCipher(const engine::PathOverrides& overrides);

}  // namespace vorn::tools
