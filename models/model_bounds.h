#pragma once
// The box in world space round every active mesh of a model, from the meshes' own vertices,
// for placing models and framing them with a camera.
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/vector.h"

namespace models {

struct Bounds {
    engine::Vector3 min;
    engine::Vector3 max;
    engine::Vector3 size() const { return max - min; }
    engine::Vector3 centre() const { return (min + max) * 0.5f; }
};

// Empty when the model shows no mesh.
std::optional<Bounds> worldBounds(const engine::GameObject& model);

}  // namespace models
