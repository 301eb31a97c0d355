/*
 * Holds the version text as one constant shared by its includers.
 */
#pragma once

namespace vorn {
inline constexpr const char* kVersionText = "0.1.0";
}
