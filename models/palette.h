/*
 * Holds fixed colours as red, green and blue from 0 to 1. Being inline constexpr, each is one
 * object shared by all the files that include it.
 */
#pragma once
// The colours the models share where no look asks for another.
#include "engine/core/color.h"

namespace models::palette {

inline constexpr engine::Color kTyre{0.12f, 0.12f, 0.13f};
inline constexpr engine::Color kHub{0.72f, 0.74f, 0.76f};
inline constexpr engine::Color kGlass{0.16f, 0.22f, 0.3f};
inline constexpr engine::Color kTintedGlass{0.07f, 0.08f, 0.1f};
inline constexpr engine::Color kTrim{0.2f, 0.2f, 0.22f};
// Used for the Modern desk's frame, the Walnut desk's pulls and the flagpole, so a change shows on
// all three.
inline constexpr engine::Color kChrome{0.8f, 0.82f, 0.85f};
inline constexpr engine::Color kHeadlight{1.0f, 0.97f, 0.82f};
inline constexpr engine::Color kTailLight{0.85f, 0.1f, 0.1f};
inline constexpr engine::Color kPoliceBlue{0.1f, 0.25f, 0.75f};
inline constexpr engine::Color kSirenRed{1.0f, 0.15f, 0.12f};
inline constexpr engine::Color kSirenBlue{0.15f, 0.35f, 1.0f};
inline constexpr engine::Color kGold{0.85f, 0.68f, 0.25f};
inline constexpr engine::Color kDeck{0.32f, 0.3f, 0.28f};

}  // namespace models::palette
