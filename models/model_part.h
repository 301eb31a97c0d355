#pragma once
// The small steps every model builder takes: an empty node, or a part that shows a shared
// mesh in one colour, placed under its parent.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace models {

engine::GameObject* addNode(engine::GameObject& parent, std::string name, engine::Vector3 at = {},
                            engine::Vector3 eulerDegrees = {});

engine::MeshRenderer* addPart(engine::GameObject& parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                              engine::Color color, engine::Vector3 at = {}, engine::Vector3 eulerDegrees = {});

// Lamps and light lenses glow: the scene's light does not shade them.
engine::MeshRenderer* addGlowingPart(engine::GameObject& parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                                     engine::Color color, engine::Vector3 at = {});

// Sets the colour of the part at `path` below `model` (its picture stays); false when there
// is no such part.
bool paintPart(engine::GameObject& model, std::string_view path, engine::Color color);

}  // namespace models
