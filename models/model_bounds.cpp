/*
 * Grows one box over all the vertices of a model's enabled renderers, each taken to world space
 * first, so the box stays tight when parts are turned.
 */
#include "models/model_bounds.h"

#include <algorithm>

#include "engine/render/mesh_renderer.h"

namespace models {

std::optional<Bounds> worldBounds(const engine::GameObject& model) {
    std::optional<Bounds> bounds;
    for (engine::MeshRenderer* renderer : model.getComponentsInChildren<engine::MeshRenderer>()) {
        if (!renderer->mesh || !renderer->enabled()) continue;
        const engine::Matrix4 toWorld = renderer->transform().localToWorldMatrix();
        for (engine::Vector3 local : renderer->mesh->data().positions) {
            const engine::Vector3 p = toWorld.multiplyPoint(local);
            // The first vertex sets both corners; starting from a zero box would wrongly take in
            // the world's origin.
            if (!bounds) {
                bounds = Bounds{p, p};
                continue;
            }
            bounds->min = {std::min(bounds->min.x, p.x), std::min(bounds->min.y, p.y), std::min(bounds->min.z, p.z)};
            bounds->max = {std::max(bounds->max.x, p.x), std::max(bounds->max.y, p.y), std::max(bounds->max.z, p.z)};
        }
    }
    return bounds;
}

}  // namespace models
