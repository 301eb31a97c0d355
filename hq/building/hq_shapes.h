#pragma once
// The flat-shaded blocks the headquarters is built from: one shared unit box, scaled.
#include <string>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/vector.h"
#include "engine/render/mesh_renderer.h"

namespace vorn::hq {

// A box of `size` centred at `at` under `parent`; a leaf, since its scale is its size.
engine::MeshRenderer* block(engine::GameObject& parent, std::string name, engine::Vector3 size, engine::Vector3 at,
                            engine::Color color);
// The same, unshaded, for lamps and lit windows.
engine::MeshRenderer* glowBlock(engine::GameObject& parent, std::string name, engine::Vector3 size, engine::Vector3 at,
                                engine::Color color);
// A label in the scene, facing the camera (−z).
engine::GameObject* label(engine::GameObject& parent, std::string name, std::string_view text, float size,
                          engine::Vector3 at, engine::Color color, bool bold = true);

}  // namespace vorn::hq
