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
    // The material of the part at `path` (a plain one, and a failure, when it shows no mesh).
    static engine::Material material(engine::GameObject& model, std::string_view path) {
        auto* shown = part(model, path).getComponent<engine::MeshRenderer>();
        if (!shown) ADD_FAILURE() << path << " shows no mesh";
        return shown ? shown->material : engine::Material{};
    }
    // The object's own mesh only, in world space.
    static Bounds ownBounds(engine::GameObject& object) {
        auto* shown = object.getComponent<engine::MeshRenderer>();
        Bounds box{{1e9f, 1e9f, 1e9f}, {-1e9f, -1e9f, -1e9f}};
        if (!shown || !shown->mesh) {
            ADD_FAILURE() << object.name() << " shows no mesh";
            return box;
        }
        for (engine::Vector3 local : shown->mesh->data().positions) {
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
