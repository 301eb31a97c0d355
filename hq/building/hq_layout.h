#pragma once
// Where things stand in the headquarters, in building units: every floor is 4 high, a floor
// has four room slots of 8 in two pairs round the stair room, and the garage lies below
// ground. A double-width room stands in either slot of its pair, shifted by 4 toward the
// other one (slots 1 and 3 lie left of their partners).
#include <array>

#include "engine/core/vector.h"

namespace vorn::hq {

inline constexpr float kFloorHeight = 4.0f;
inline constexpr float kSlotWidth = 8.0f;
inline constexpr float kStairWidth = 4.0f;
inline constexpr float kRoomDepth = 6.0f;
inline constexpr float kDoubleShift = 4.0f;
// A room's origin is the middle of its height, so the camera centres on it.
inline constexpr float kRoomCentreY = 2.0f;
inline constexpr int kSlotsPerFloor = 4;
inline constexpr std::array<float, kSlotsPerFloor> kSlotX{-6.0f, -14.0f, 14.0f, 6.0f};
// The half width of the building, walls included.
inline constexpr float kHalfWidth = 18.5f;

inline constexpr float kGarageFloorY = -6.5f;
inline constexpr float kGarageCeilingY = -0.3f;
// The garage reaches beyond the building's footprint on both sides.
inline constexpr float kGarageHalfWidth = 30.0f;

// The facade on top of `floors` floors.
inline engine::Vector3 facadePosition(int floors) { return {0, kFloorHeight * static_cast<float>(floors) + 1.75f, 1.191567f}; }

// Shift of a double-width room standing in `slot`.
inline float doubleShift(int slot) { return slot == 1 || slot == 3 ? kDoubleShift : -kDoubleShift; }

}  // namespace vorn::hq
