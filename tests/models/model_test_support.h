#pragma once
// What the model tests share: a clean world per test and look-ups that fail loudly.
#include <gtest/gtest.h>

#include <algorithm>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "models/model_bounds.h"

namespace models::testing {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::reset(); }
    void TearDown() override { engine::World::reset(); }

    static engine::GameObject& part(engine::GameObject& model, std::string_view path) {
        engine::GameObject* found = path.empty() ? &model : model.findChild(path);
        if (!found) ADD_FAILURE() << model.name() << " has no part " << path;
        return found ? *found : model;
    }
    static engine::MeshRenderer& renderer(engine::GameObject& model, std::string_view path) {
        static engine::MeshRenderer none;
        auto* renderer = part(model, path).getComponent<engine::MeshRenderer>();
        if (!renderer) ADD_FAILURE() << path << " shows no mesh";
        return renderer ? *renderer : none;
    }
    // The object's own mesh only, in world space.
    static Bounds ownBounds(engine::GameObject& object) {
        const engine::MeshRenderer& shown = renderer(object, "");
        Bounds box{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
        if (!shown.mesh) return box;
        for (engine::Vector3 local : shown.mesh->data().positions) {
            const engine::Vector3 p = object.transform().transformPoint(local);
            box.min = {std::min(box.min.x, p.x), std::min(box.min.y, p.y), std::min(box.min.z, p.z)};
            box.max = {std::max(box.max.x, p.x), std::max(box.max.y, p.y), std::max(box.max.z, p.z)};
        }
        return box;
    }
    static Bounds bounds(const engine::GameObject& model) {
        auto found = worldBounds(model);
        if (!found) ADD_FAILURE() << model.name() << " shows nothing";
        return found.value_or(Bounds{});
    }
};

}  // namespace models::testing
