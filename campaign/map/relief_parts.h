#pragma once
// The pieces of the provinces' relief that the national map and election night's wall screen
// both build: the sea under it, a province node with its tap collider, and a province's name.
#include "campaign/map/province_geometry.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace vorn::ReliefParts {

constexpr engine::Color kSea = engine::Color::fromBytes(64, 118, 170);

// The sea plane on the map's background layer, large enough to fill the view.
engine::GameObject* sea(engine::GameObject& root);
// The province's node, tagged "room", at its centre; its mesh is made once per run and shared.
engine::GameObject* province(engine::GameObject& root, const ProvinceShape& shape);
// The name on an anchor under the node, turned back to face the camera; the text lives under
// `labels` so it draws above the relief.
void label(engine::GameObject& node, engine::GameObject& labels, const std::string& key);

}  // namespace vorn::ReliefParts
