// One physics step of a road trip: the road's surface, ground trigger and barriers, the bus
// of three parts and the four lanes of traffic, all moved along the road by code.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "services/road/road_mesh.h"

namespace {

using engine::GameObject;
using engine::Vector3;

GameObject* vehicle(const char* name, std::initializer_list<std::pair<const char*, float>> parts) {
    GameObject* root = GameObject::create(name);
    root->addComponent<engine::Rigidbody>(engine::BodyType::Kinematic);
    for (auto [part, z] : parts) {
        GameObject* child = GameObject::create(part, root);
        child->transform().setLocalPosition({0, 1, z});
        child->addComponent<engine::BoxCollider>(Vector3{2.2f, 2.0f, 1.8f});
    }
    return root;
}

void BM_RoadTripPhysicsStep(benchmark::State& state) {
    engine::World::reset();
    engine::Resources::clear();
    engine::Resources::addFolder(VORN_SOURCE_DIR "/content");
    services::RoadMesh* road = services::RoadNetwork::create("Road3")->firstRoad();
    // The second argument keeps traffic out of the ground trigger, which only the bus needs.
    constexpr int kTrafficLayer = 9;
    constexpr int kGroundLayer = 10;
    const bool trafficIgnoresGround = state.range(1) != 0;
    road->gameObject().findChild("RoadGround")->setLayer(kGroundLayer);
    engine::Physics::setLayersCollide(kTrafficLayer, kGroundLayer, !trafficIgnoresGround);
    GameObject* bus = vehicle("Bus", {{"FrontBody", 2.0f}, {"SidesBody", 0.0f}, {"BackBody", -2.0f}});
    const int perLane = static_cast<int>(state.range(0));
    const float lanes[] = {-5, -2, 2, 5};
    std::vector<GameObject*> traffic;
    for (int lane = 0; lane < 4; ++lane) {
        for (int i = 0; i < perLane; ++i) {
            GameObject* car = vehicle("Car", {{"Body", 0.0f}});
            car->visit([](GameObject& o) { o.setLayer(kTrafficLayer); });
            traffic.push_back(car);
        }
    }
    float distance = 30.0f;
    for (auto _ : state) {
        distance += 0.5f;
        const Vector3 right = road->spline().rightAt(distance);
        bus->getComponent<engine::Rigidbody>()->movePosition(road->positionAt(distance) - right * 2.0f);
        for (size_t k = 0; k < traffic.size(); ++k) {
            const float d = distance + 40.0f + 45.0f * static_cast<float>(k / 4) + 0.2f * static_cast<float>(k % 4);
            const Vector3 at = road->positionAt(d) + road->spline().rightAt(d) * lanes[k % 4];
            traffic[k]->getComponent<engine::Rigidbody>()->movePosition(at);
        }
        engine::Physics::step(1.0f / 60.0f);
    }
    engine::World::reset();
}
// The road screens' own setting in the highest level's traffic (8 a lane, traffic off the
// ground trigger), beside the 2 ms budget of a step.
BENCHMARK(BM_RoadTripPhysicsStep)
    ->Name("road:physicsStep")
    ->Args({8, 1})
    ->ArgNames({"perLane", "trafficIgnoresGround"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RoadTripPhysicsStep)
    ->ArgsProduct({{4, 10}, {0, 1}})
    ->ArgNames({"perLane", "trafficIgnoresGround"})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
BENCHMARK_MAIN();
