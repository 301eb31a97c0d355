#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/primitives.h"
#include "services/road/road_mesh.h"

namespace {

using engine::Vector3;
using services::RoadLayout;
using services::RoadMesh;
using services::RoadNetwork;

class RoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        engine::Resources::clear();
        engine::Resources::addFolder(VORN_SOURCE_DIR "/content");
    }
    void TearDown() override {
        engine::World::reset();
        engine::Resources::clear();
    }
};

void expectNear(Vector3 a, Vector3 b, float tolerance) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Every road number of the map document has a closed, evenly sampled layout.
TEST_F(RoadTest, EveryRoadSceneHasAClosedEvenlySampledRoad) {
    for (int number = 1; number <= 5; ++number) {
        SCOPED_TRACE(number);
        RoadNetwork* network = RoadNetwork::create("Road" + std::to_string(number));
        ASSERT_NE(network, nullptr);
        RoadMesh* road = network->firstRoad();
        ASSERT_NE(road, nullptr);
        const float length = road->length();
        EXPECT_GT(length, 800.0f) << "long enough for a trip of 500 and the convoy after it";
        const auto points = road->centerLinePoints();
        ASSERT_GT(points.size(), 100u);
        const float step = length / points.size();
        for (size_t i = 0; i < points.size(); ++i) {
            const float gap = Vector3::distance(points[i], points[(i + 1) % points.size()]);
            ASSERT_NEAR(gap, step, step * 0.05f) << "at point " << i;
        }
        expectNear(road->positionAt(0.0f), points.front(), 1e-3f);
        expectNear(road->positionAt(step * 10), points[10], 1e-3f);
    }
}

TEST_F(RoadTest, DistancesPastTheLengthOrBelowZeroWrapAround) {
    RoadMesh* road = RoadNetwork::create("Road2")->firstRoad();
    const float length = road->length();
    expectNear(road->positionAt(length + 5.0f), road->positionAt(5.0f), 1e-2f);
    expectNear(road->positionAt(3 * length + 40.0f), road->positionAt(40.0f), 5e-2f);
    expectNear(road->positionAt(-5.0f), road->positionAt(length - 5.0f), 1e-2f);
    expectNear(road->positionAt(length), road->positionAt(0.0f), 1e-3f);

    // Direction of travel points at where the road goes next.
    const Vector3 ahead = road->positionAt(12.0f) - road->positionAt(10.0f);
    EXPECT_GT(Vector3::dot(road->directionAt(11.0f), ahead.normalized()), 0.99f);
}

TEST_F(RoadTest, SurfaceAndBarriersAreCollidersWhereTheRoadIs) {
    RoadMesh* road = RoadNetwork::create("Road3")->firstRoad();
    const float d = 100.0f;
    const Vector3 centre = road->positionAt(d);
    auto down = engine::Physics::raycast(centre + Vector3{0, 10, 0}, {0, -1, 0}, 20.0f);
    ASSERT_TRUE(down);
    EXPECT_EQ(down->gameObject->name(), "RoadSurface");
    EXPECT_NEAR(down->point.y, centre.y, 0.2f);

    const Vector3 right = road->spline().rightAt(d);
    for (float side : {1.0f, -1.0f}) {
        auto wall = engine::Physics::raycast(centre + Vector3{0, 0.5f, 0}, right * side, 30.0f);
        ASSERT_TRUE(wall);
        EXPECT_EQ(wall->gameObject->tag(), "Barrier");
        EXPECT_NEAR(wall->distance, road->layout().barrierOffset - 0.2f, 0.3f);
    }
    auto ground = engine::Physics::raycast(centre + Vector3{0, 10, 0}, {0, -1, 0}, 20.0f, engine::kAllLayers, true);
    ASSERT_TRUE(ground);
    EXPECT_EQ(ground->gameObject->tag(), "RoadGround");
}

class GroundWatch : public engine::Component, public engine::ContactListener {
public:
    void onTriggerEnter(const engine::Contact& c) override {
        if (c.otherTag == "RoadGround") grounded = true, ++enters;
    }
    void onTriggerExit(const engine::Contact& c) override {
        if (c.otherTag == "RoadGround") grounded = false, ++exits;
    }
    bool grounded = false;
    int enters = 0;
    int exits = 0;
};

TEST_F(RoadTest, ABodyOnTheRoadIsInsideTheGroundTriggerUntilItLeaves) {
    RoadMesh* road = RoadNetwork::create("Road1")->firstRoad();
    engine::GameObject* bus = engine::GameObject::create("Bus");
    bus->transform().setPosition(road->positionAt(50.0f) + Vector3{0, 1.0f, 0});
    bus->addComponent<engine::Rigidbody>(engine::BodyType::Kinematic);
    bus->addComponent<engine::BoxCollider>(Vector3{2.5f, 2.0f, 8.0f});
    auto* watch = bus->addComponent<GroundWatch>();

    // Driving along the road stays on the ground.
    for (int i = 0; i < 120; ++i) {
        const float d = 50.0f + i * 0.5f;
        bus->getComponent<engine::Rigidbody>()->movePosition(road->positionAt(d) + Vector3{0, 1.0f, 0});
        engine::FrameLoop::runFrames(1);
    }
    EXPECT_TRUE(watch->grounded);
    EXPECT_EQ(watch->enters, 1);
    EXPECT_EQ(watch->exits, 0);

    bus->getComponent<engine::Rigidbody>()->movePosition(road->positionAt(110.0f) + Vector3{0, 30.0f, 0});
    engine::FrameLoop::runFrames(2);
    EXPECT_FALSE(watch->grounded);
    EXPECT_EQ(watch->exits, 1);
}

// Front faces are what the renderer draws: every triangle must be wound like the engine's
// upward plane relative to the normal it carries, or the road is culled away.
TEST_F(RoadTest, EveryRoadTriangleFacesTheWayItsNormalsPoint) {
    const engine::MeshData plane = engine::Primitives::plane();
    auto winding = [](const std::vector<Vector3>& p, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return Vector3::cross(p[b] - p[a], p[c] - p[a]);
    };
    // The sign that turns a winding into the direction the face looks.
    const float convention =
        Vector3::dot(winding(plane.positions, plane.indices[0], plane.indices[1], plane.indices[2]), plane.normals[0]) > 0
            ? 1.0f
            : -1.0f;
    RoadMesh* road = RoadNetwork::create("Road4")->firstRoad();
    for (const services::RoadGeometry* mesh : {&road->surface(), &road->barriers(), &road->laneLines()}) {
        ASSERT_FALSE(mesh->indices.empty());
        int wrong = 0;
        for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
            const auto a = mesh->indices[i];
            const Vector3 face = winding(mesh->positions, a, mesh->indices[i + 1], mesh->indices[i + 2]) * convention;
            if (Vector3::dot(face, mesh->normals[a]) <= 0.0f) ++wrong;
        }
        EXPECT_EQ(wrong, 0);
    }
    EXPECT_GT(road->surface().normals[0].y, 0.99f) << "the surface looks up";
}

// Notes what the bus meets besides the surface it rests on, by our part and the other's tag.
class BusWatch : public engine::Component, public engine::ContactListener {
public:
    void onContactBegin(const engine::Contact& c) override {
        if (c.otherName != "RoadSurface") hits.push_back(c.collider->gameObject().name() + ">" + c.otherTag);
    }
    void onTriggerEnter(const engine::Contact& c) override {
        if (c.otherTag == "RoadGround") ++grounded;
    }
    void onTriggerExit(const engine::Contact& c) override {
        if (c.otherTag == "RoadGround") --grounded;
    }
    std::vector<std::string> hits;
    int grounded = 0;  // parts inside the ground trigger
};

// A bus as the road trip drives it: a dynamic body under strong gravity, put ahead along the
// road every step. It settles on the surface, stays on the ground and meets the barrier when
// steered into it.
TEST_F(RoadTest, ABusDrivenAlongTheRoadStaysOnItAndMeetsTheBarrierWhenSteeredOff) {
    engine::Physics::setGravity({0, -30, 0});
    RoadMesh* road = RoadNetwork::create("Road1")->firstRoad();
    engine::GameObject* bus = engine::GameObject::create("Bus");
    auto* body = bus->addComponent<engine::Rigidbody>(engine::BodyType::Dynamic, 10.0f);
    body->setFreezeRotation(true);
    for (auto [name, z, size] : {std::tuple{"FrontBody", 2.2f, Vector3{2.2f, 2.4f, 1.2f}},
                                 std::tuple{"SidesBody", 0.0f, Vector3{2.5f, 2.4f, 3.2f}},
                                 std::tuple{"BackBody", -2.2f, Vector3{2.2f, 2.4f, 1.2f}}}) {
        engine::GameObject* part = engine::GameObject::create(name, bus);
        part->transform().setLocalPosition({0, 1.3f, z});
        part->addComponent<engine::BoxCollider>(size);
    }
    auto* watch = bus->addComponent<BusWatch>();
    auto place = [&](float d, float slide) {
        const Vector3 p = road->positionAt(d) + road->spline().rightAt(d) * slide;
        const Vector3 at{p.x, std::min(bus->transform().position().y, p.y + 0.5f), p.z};
        const Vector3 ahead = road->positionAt(d + 5.0f) - road->positionAt(d);
        const float yaw = std::atan2(ahead.x, ahead.z) * 57.29578f;
        body->movePose(at, engine::Quaternion::euler(0, yaw, 0));
    };
    bus->transform().setPosition(road->positionAt(30.0f) + Vector3{0, 1.0f, 0});
    float d = 30.0f;
    for (int step = 0; step < 240; ++step) {
        d += 0.4f;
        place(d, -2.0f);
        engine::Physics::step(engine::Time::fixedDeltaTime());
    }
    EXPECT_NEAR(bus->transform().position().y, road->positionAt(d).y, 0.3f) << "resting on the surface";
    EXPECT_EQ(watch->grounded, 3) << "every part of the bus is on the ground";
    EXPECT_TRUE(watch->hits.empty()) << watch->hits.front();

    // Steering hard right runs the side of the bus into the barrier.
    for (int step = 0; step < 120 && watch->hits.empty(); ++step) {
        d += 0.4f;
        place(d, -2.0f + step * 0.1f);
        engine::Physics::step(engine::Time::fixedDeltaTime());
    }
    ASSERT_FALSE(watch->hits.empty());
    EXPECT_EQ(watch->hits.front().substr(watch->hits.front().find('>')), ">Barrier");
}

TEST_F(RoadTest, UnusableLayoutsAreRefusedWithAReason) {
    struct Case {
        const char* json;
        const char* reason;
    };
    for (const Case& c : {Case{"[1, 2]", "not a JSON object"},
                          Case{R"({"name": "x"})", "\"controlPoints\" is missing"},
                          Case{R"({"controlPoints": [[0,0,0],[1,0,0]]})", "a closed road needs at least three control points"},
                          Case{R"({"controlPoints": [[0,0],[1,0,0],[2,0,0]]})", "a control point is not three numbers"},
                          Case{R"({"roadWidth": -2, "controlPoints": [[0,0,0],[9,0,0],[0,0,9]]})", "\"roadWidth\" must be above 0"},
                          Case{R"({"cityDistance": 0, "controlPoints": [[0,0,0],[9,0,0],[0,0,9]]})", "\"cityDistance\" must be above 0"},
                          Case{R"({"cityDistance": "far", "controlPoints": [[0,0,0],[9,0,0],[0,0,9]]})", "\"cityDistance\" is not a number"}}) {
        std::string error;
        EXPECT_FALSE(RoadLayout::parse(c.json, &error)) << c.json;
        EXPECT_EQ(error, c.reason);
    }
    EXPECT_EQ(RoadNetwork::create("Road9"), nullptr);
}

}  // namespace
