#pragma once
// A flag on a pole: the pole stands on the origin, the cloth hangs from its top toward +x
// and waves a little. Parts below the returned "Flag":
//   "Pole" (with its gold "Pole/Finial"), "Cloth" (the primary colour, or the picture when
//   the look has one, drawn as seen from -z with its top row along the pole's top) and
//   "Cloth/Stripe" (a band of the secondary colour across the middle; off with a picture).
#include <memory>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/render/texture.h"

namespace models {

struct FlagLook {
    engine::Color primary{0.85f, 0.12f, 0.15f};
    engine::Color secondary = engine::Color::white();
    std::shared_ptr<engine::Texture> texture;
    float poleHeight = 3.0f;
    float clothWidth = 1.5f;
    float clothHeight = 1.0f;
};

engine::GameObject* buildFlag(engine::GameObject* parent, const FlagLook& look = {});

// Party colours or a picture on a flag built by buildFlag.
void paintFlag(engine::GameObject& flag, const FlagLook& look);

}  // namespace models
