#pragma once
// Where the town square's slots stand, in metres round the square's centre (x east, z north;
// the camera looks north). Normal slots line the south street, big ones flank the square,
// large ones the north; the office faces the square from the north.
#include <array>

#include "engine/core/vector.h"

namespace vorn::city {

struct SlotPlace {
    const char* name;
    engine::Vector3 at;
};

// Inside the camera's box of rig positions.
inline constexpr engine::Vector3 kCentre{-52.0f, 0.0f, 0.0f};
inline constexpr engine::Vector3 kOffice{0.0f, 0.0f, 20.0f};
inline constexpr float kSquareSize = 26.0f;

inline constexpr std::array<SlotPlace, 10> kSlots{{
    {"Slot0", {-40, 0, -24}},
    {"Slot1", {-22, 0, -24}},
    {"Slot2", {22, 0, -24}},
    {"Slot3", {40, 0, -24}},
    {"SlotBig4", {-36, 0, 0}},
    {"SlotBig5", {36, 0, 0}},
    {"SlotBig6", {0, 0, 42}},
    {"SlotLarge7", {-36, 0, 34}},
    {"SlotLarge8", {36, 0, 34}},
    {"SlotLarge9", {0, 0, 62}},
}};

}  // namespace vorn::city
