/*
 * Checks that models built many times draw from the same mesh objects, and that such meshes live
 * just as long as something holds them. Sharing is judged by collecting mesh pointers from whole
 * models and comparing the sets, so equal geometry in separate objects would count as a failure.
 * The last test works on the cache directly with a counting build function.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/render/primitives.h"
#include "model_test_support.h"
#include "models/bus.h"
#include "models/person.h"
#include "models/shared_meshes.h"

namespace {

using engine::GameObject;

class SharedMeshesTest : public models::testing::ModelTest {
protected:
    // Inactive children are included, so a badge that is not worn still contributes its mesh and
    // people with and without one can be compared.
    static std::set<const engine::Mesh*> meshesOf(const GameObject& model) {
        std::set<const engine::Mesh*> meshes;
        for (auto* r : model.getComponentsInChildren<engine::MeshRenderer>(true)) meshes.insert(r->mesh.get());
        return meshes;
    }
};

TEST_F(SharedMeshesTest, ACrowdOfTwoHundredDrawsFromOnePersonsMeshes) {
    GameObject* crowd = GameObject::create("Crowd");
    std::set<const engine::Mesh*> all;
    int renderers = 0;
    for (int i = 0; i < 200; ++i) {
        models::PersonLook look = models::crowdLook(i, {0.9f, 0.1f, 0.1f});
        // Badges alternate and every third person raises both arms, so numbers 0 to 3 already
        // cover all four combinations of the two.
        look.badge = i % 2 == 0;
        look.arms = i % 3 == 0 ? models::ArmPose::BothUp : models::ArmPose::Down;
        GameObject* person = models::buildPerson(crowd, look);
        const auto own = meshesOf(*person);
        all.insert(own.begin(), own.end());
        renderers += static_cast<int>(person->getComponentsInChildren<engine::MeshRenderer>(true).size());
    }
    // The union over the crowd must be as large as the first person's set, so nobody after the
    // first brings a new mesh.
    EXPECT_EQ(all.size(), meshesOf(*crowd->child(0)).size());
    EXPECT_LE(all.size(), 10u);
    EXPECT_LE(renderers, 200 * 10) << "ten parts a person at most";
}

TEST_F(SharedMeshesTest, BusesShareTheirMeshes) {
    GameObject* first = models::buildBus(nullptr);
    GameObject* second = models::buildBus(nullptr, {.body = {0.1f, 0.2f, 0.9f}, .skin = nullptr, .signText = {}});
    EXPECT_EQ(meshesOf(*first), meshesOf(*second));
    EXPECT_NE(first->findChild("Body")->getComponent<engine::MeshRenderer>()->material.color,
              second->findChild("Body")->getComponent<engine::MeshRenderer>()->material.color)
        << "one mesh, two paints";
}

TEST_F(SharedMeshesTest, BuildsOnceWhileHeldAndAgainAfterTheLastHolderLetsGo) {
    int builds = 0;
    auto build = [&] {
        ++builds;
        return engine::Primitives::box();
    };
    auto first = models::SharedMeshes::get("test.box", build);
    auto second = models::SharedMeshes::get("test.box", build);
    EXPECT_EQ(first, second);
    EXPECT_EQ(builds, 1);
    // The count covers whatever else is alive at this moment, so the check below uses the
    // difference and not a fixed number.
    const int alive = models::SharedMeshes::aliveCount();
    first.reset();
    second.reset();
    EXPECT_EQ(models::SharedMeshes::aliveCount(), alive - 1) << "not kept once unused";
    // The returned pointer is dropped at once; what matters is that the key "test.box" has to run
    // its build function again.
    models::SharedMeshes::get("test.box", build);
    EXPECT_EQ(builds, 2);
}

}  // namespace
