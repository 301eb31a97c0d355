/*
 * Runs small physics scenes through the engine and checks where bodies end up, which contact and
 * trigger events are heard, and what ray casts hit. A typical test builds objects, advances the
 * simulation by whole frames, then reads transforms or a log of event strings. World, physics and
 * time are reached through static calls, so the fixture resets the world around each test, and
 * tests that loop over cases reset it again for each round. Expected values follow from shape
 * sizes and from 60 frames making one second.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "engine/physics/contact.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace {

using engine::BodyType;
using engine::BoxCollider;
using engine::GameObject;
using engine::Physics;
using engine::Rigidbody;
using engine::SphereCollider;
using engine::Vector3;

// Writes every event it hears as "<kind>:<our collider>:<other object>:<other tag>".
class ContactLog : public engine::Component, public engine::ContactListener {
public:
    // The log is borrowed, not owned, and several listeners may write to the same one, which lets
    // a test compare the order of events heard on both sides.
    explicit ContactLog(std::vector<std::string>* out) : out_(out) {}
    void onContactBegin(const engine::Contact& c) override { note("begin", c); }
    void onContactEnd(const engine::Contact& c) override { note("end", c); }
    void onTriggerEnter(const engine::Contact& c) override { note("enter", c); }
    void onTriggerExit(const engine::Contact& c) override { note("exit", c); }

private:
    void note(const char* kind, const engine::Contact& c) {
        // Names our side by the object holding the touched collider, which may be a child of the
        // object that carries this listener. A bus whose front part hits a wall logs
        // `begin:FrontBody:Wall:Barrier`.
        out_->push_back(std::string(kind) + ":" + c.collider->gameObject().name() + ":" + c.otherName + ":" +
                        c.otherTag);
    }
    std::vector<std::string>* out_;
};

// Destroys whatever it touches, from inside the contact callback.
class Destroyer : public engine::Component, public engine::ContactListener {
public:
    void onContactBegin(const engine::Contact& c) override {
        // The other side may be null, so it is checked before use.
        if (c.other) c.other->destroy();
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::reset(); }
    void TearDown() override { engine::World::reset(); }

    // The box is 1 high and its position is its centre, so the centre goes half a unit below the
    // wanted surface: `topY` 0 puts it at -0.5. With no rigidbody it stays fixed.
    static GameObject* ground(float topY = 0.0f) {
        GameObject* g = GameObject::create("Ground");
        g->transform().setPosition({0, topY - 0.5f, 0});
        g->addComponent<BoxCollider>(Vector3{20, 1, 20});
        return g;
    }
    static GameObject* ball(Vector3 at, float radius = 0.5f) {
        GameObject* b = GameObject::create("Ball");
        b->transform().setPosition(at);
        b->addComponent<SphereCollider>(radius);
        b->addComponent<Rigidbody>();
        return b;
    }
    static int count(const std::vector<std::string>& log, const std::string& entry) {
        return static_cast<int>(std::count(log.begin(), log.end(), entry));
    }
};

TEST_F(PhysicsTest, BallDroppedUnderGravityComesToRestOnThePlane) {
    ground();
    GameObject* b = ball({0, 3, 0});
    // Half a second of free fall covers about 1.2 units, taking the ball from 3 to roughly 1.8,
    // well under the 2.5 limit and still clear of the floor.
    engine::FrameLoop::runFrames(30);
    EXPECT_LT(b->transform().position().y, 2.5f) << "the ball falls";
    engine::FrameLoop::runFrames(300);
    auto* body = b->getComponent<Rigidbody>();
    // At rest the centre sits one radius, 0.5, above the surface at 0.
    EXPECT_NEAR(b->transform().position().y, 0.5f, 0.05f);
    EXPECT_LT(body->velocity().length(), 0.05f);
}

// Each kind of collider rests where its shape says, on a box floor and on a triangle floor.
TEST_F(PhysicsTest, EveryShapeRestsAtItsOwnHeight) {
    struct Case {
        const char* shape;
        // Height of the centre at rest, half the shape's full height: the box is 2 high and rests
        // at 1.0, as does the capsule of height 2.0, rounded ends included.
        float restHeight;
    };
    const std::vector<Vector3> cube = {{-0.5f, -0.5f, -0.5f}, {0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, -0.5f},
                                       {-0.5f, 0.5f, -0.5f},  {-0.5f, -0.5f, 0.5f}, {0.5f, -0.5f, 0.5f},
                                       {0.5f, 0.5f, 0.5f},    {-0.5f, 0.5f, 0.5f}};
    for (bool meshFloor : {false, true}) {
        for (const Case& c : {Case{"sphere", 0.5f}, Case{"box", 1.0f}, Case{"capsule", 1.0f}, Case{"hull", 0.5f}}) {
            SCOPED_TRACE(std::string(c.shape) + (meshFloor ? " on triangles" : " on a box"));
            // The fixture resets only between tests, so each of the eight rounds has to clear the
            // floor and body of the one before.
            engine::World::reset();
            if (meshFloor) {
                GameObject* floor = GameObject::create("Floor");
                // Two triangles form a 20 by 20 square and share the diagonal from corner 0 to
                // corner 2. That edge runs through the origin, so each body lands right on the
                // seam.
                floor->addComponent<engine::MeshCollider>(
                    std::vector<Vector3>{{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}},
                    std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3});
            } else {
                ground();
            }
            GameObject* body = GameObject::create(c.shape);
            body->transform().setPosition({0, 3, 0});
            const std::string shape = c.shape;
            if (shape == "sphere") body->addComponent<SphereCollider>(0.5f);
            if (shape == "box") body->addComponent<BoxCollider>(Vector3{1, 2, 1});
            if (shape == "capsule") body->addComponent<engine::CapsuleCollider>(0.3f, 2.0f);
            // The points give all eight corners of a unit cube, while the indices name a single
            // triangle. The lowest points are at -0.5, hence the rest height of 0.5.
            if (shape == "hull") body->addComponent<engine::MeshCollider>(cube, std::vector<std::uint32_t>{0, 1, 2});
            auto* rb = body->addComponent<Rigidbody>();
            // Without this the tall shapes could topple and settle lower: a box on its side would
            // rest at 0.5 instead of 1.0, a capsule at 0.3.
            rb->setFreezeRotation(true);
            engine::FrameLoop::runFrames(240);
            EXPECT_NEAR(body->transform().position().y, c.restHeight, 0.06f);
        }
    }
}

TEST_F(PhysicsTest, LayersToldNotToMeetPassThroughEachOther) {
    Physics::setLayersCollide(9, 10, false);
    // The pair was set as 9, 10 and is read back as 10, 9, so the rule must hold in both
    // directions; layer 9 against itself stays unaffected.
    EXPECT_FALSE(Physics::layersCollide(10, 9));
    EXPECT_TRUE(Physics::layersCollide(9, 9));
    std::vector<std::string> log;
    GameObject* floor = ground();
    floor->setLayer(10);
    GameObject* zone = GameObject::create("Zone");
    zone->setLayer(10);
    zone->transform().setPosition({0, 2, 0});
    // A trigger on the ghost's path, spanning heights 1.5 to 2.5, shows that the layer rule
    // silences trigger events as well as solid contacts.
    zone->addComponent<BoxCollider>(Vector3{4, 1, 4})->setTrigger(true);
    GameObject* ghost = GameObject::create("Ghost");
    ghost->setLayer(9);
    ghost->transform().setPosition({0, 4, 0});
    ghost->addComponent<SphereCollider>(0.5f);
    ghost->addComponent<Rigidbody>();
    ghost->addComponent<ContactLog>(&log);
    // At x and z of 3 this ball falls outside the zone, which reaches only 2 from the centre, but
    // still over the floor.
    GameObject* solid = ball({3, 4, 3});
    engine::FrameLoop::runFrames(120);
    EXPECT_LT(ghost->transform().position().y, -2.0f);
    EXPECT_TRUE(log.empty());
    EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.05f) << "other layers still meet the floor";
    EXPECT_TRUE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 10.0f, engine::layerBit(10))) << "ray casts pick their own layers";
}

TEST_F(PhysicsTest, NothingMovesWhileTheTimeScaleIsZero) {
    GameObject* b = ball({0, 5, 0});
    engine::Time::setTimeScale(0.0f);
    engine::FrameLoop::runFrames(60);
    // Compared exactly, without a tolerance, because not even one small step of gravity may be
    // applied while time stands still.
    EXPECT_EQ(b->transform().position(), (Vector3{0, 5, 0}));
    engine::Time::setTimeScale(1.0f);
    engine::FrameLoop::runFrames(30);
    // Half a second of fall from 5 leads to about 3.8.
    EXPECT_LT(b->transform().position().y, 4.0f);
}

TEST_F(PhysicsTest, TriggerReportsEnterOnceAndExitOnce) {
    std::vector<std::string> log;
    GameObject* zone = GameObject::create("Goal");
    zone->setTag("GoalZone");
    zone->transform().setPosition({0, 0, 5});
    // Two units deep around z = 5, the zone spans 4 to 6. A ball of radius 0.25 overlaps it while
    // its centre is between 3.75 and 6.25.
    zone->addComponent<BoxCollider>(Vector3{4, 4, 2})->setTrigger(true);
    zone->addComponent<ContactLog>(&log);

    GameObject* b = ball({0, 0, 0}, 0.25f);
    b->setTag("Ball");
    auto* body = b->getComponent<Rigidbody>();
    body->setUseGravity(false);
    // At 12 units a second the ball moves 0.2 a frame, so it spends several frames inside the
    // zone, and 90 frames carry it to about z = 18.
    body->setVelocity({0, 0, 12});
    b->addComponent<ContactLog>(&log);
    engine::FrameLoop::runFrames(90);

    EXPECT_GT(b->transform().position().z, 10.0f) << "a trigger does not stop the ball";
    EXPECT_EQ(count(log, "enter:Goal:Ball:Ball"), 1);
    EXPECT_EQ(count(log, "exit:Goal:Ball:Ball"), 1);
    EXPECT_EQ(count(log, "enter:Ball:Goal:GoalZone"), 1);
    EXPECT_EQ(count(log, "exit:Ball:Goal:GoalZone"), 1);
    // Both listeners share one log, so positions in it give the order of events; the counts above
    // ensure that each entry is really there to be found.
    EXPECT_LT(std::find(log.begin(), log.end(), "enter:Goal:Ball:Ball") - log.begin(),
              std::find(log.begin(), log.end(), "exit:Goal:Ball:Ball") - log.begin());
}

TEST_F(PhysicsTest, RayCastOnOneLayerIgnoresCollidersOnAnother) {
    GameObject* near = GameObject::create("Near");
    near->setLayer(8);
    near->transform().setPosition({0, 0, 5});
    near->addComponent<BoxCollider>(Vector3{2, 2, 2});
    GameObject* far = GameObject::create("Far");
    far->setLayer(9);
    far->transform().setPosition({0, 0, 10});
    far->addComponent<BoxCollider>(Vector3{2, 2, 2});

    // With no layer given, the nearer box wins: its faces are at z = 4 and 6, those of the far one
    // at 9 and 11.
    auto any = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->gameObject.get(), near);

    auto onNine = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::layerBit(9));
    ASSERT_TRUE(onNine);
    EXPECT_EQ(onNine->gameObject.get(), far);
    // The ray passes the near box and meets the front face of the far one, 10 - 1 = 9. The normal
    // points back toward the ray's origin.
    EXPECT_NEAR(onNine->point.z, 9.0f, 1e-3f);
    EXPECT_NEAR(onNine->distance, 9.0f, 1e-3f);
    EXPECT_NEAR(onNine->normal.z, -1.0f, 1e-3f);

    // The limit of 8.5 ends the ray half a unit short of that face.
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 8.5f, engine::layerBit(9))) << "beyond the maximum distance";

    // A body moved by code is found where it stands now, not where the last step left it.
    GameObject* mover = GameObject::create("Mover");
    mover->setLayer(4);
    mover->addComponent<Rigidbody>(BodyType::Kinematic);
    mover->addComponent<BoxCollider>(Vector3{2, 2, 2});
    mover->transform().setPosition({0, 0, 20});
    engine::FrameLoop::runFrames(2);
    // No frame runs between this move and the cast. A hit at 29, the front face of a box centred
    // on 30, shows the new place was used; the old one would give 19.
    mover->transform().setPosition({0, 0, 30});
    auto moved = Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::layerBit(4));
    ASSERT_TRUE(moved);
    EXPECT_NEAR(moved->point.z, 29.0f, 1e-3f);
    EXPECT_FALSE(Physics::raycast({0, 0, 0}, {0, 0, 1}, 100.0f, engine::layerBit(3)));
}

TEST_F(PhysicsTest, ContactNamesWhichPartColliderOfTheBodyWasHit) {
    std::vector<std::string> busLog;
    std::vector<std::string> barrierLog;
    GameObject* bus = GameObject::create("Bus");
    auto* busBody = bus->addComponent<Rigidbody>(BodyType::Dynamic, 5.0f);
    busBody->setUseGravity(false);
    busBody->setFreezeRotation(true);
    // The listener sits on the parent with the rigidbody, while the colliders sit on the children,
    // so events from the parts have to reach it there.
    bus->addComponent<ContactLog>(&busLog);
    struct Part {
        const char* name;
        Vector3 at;
        Vector3 size;
    };
    // The front part reaches z = 2.5 and the side part only 1.5, so moving forward the front one
    // must be first to touch.
    for (const Part& part : {Part{"FrontBody", {0, 0, 2}, {2, 2, 1}}, Part{"SidesBody", {0, 0, 0}, {2.4f, 2, 3}},
                             Part{"BackBody", {0, 0, -2}, {2, 2, 1}}}) {
        GameObject* child = GameObject::create(part.name, bus);
        child->transform().setLocalPosition(part.at);
        child->addComponent<BoxCollider>(part.size);
    }
    GameObject* barrier = GameObject::create("Wall");
    barrier->setTag("Barrier");
    barrier->transform().setPosition({0, 0, 6});
    barrier->addComponent<BoxCollider>(Vector3{6, 3, 1});
    barrier->addComponent<ContactLog>(&barrierLog);

    auto* body = bus->getComponent<Rigidbody>();
    // The wall's face is at z = 5.5, 3 units ahead of the bus, so contact is due after about 30
    // moves of 0.1. The cap of 60 keeps a missing event from looping forever.
    for (int i = 0; i < 60 && busLog.empty(); ++i) {
        body->movePosition(bus->transform().position() + Vector3{0, 0, 0.1f});
        engine::FrameLoop::runFrames(1);
    }
    ASSERT_EQ(busLog.size(), 1u);
    EXPECT_EQ(busLog[0], "begin:FrontBody:Wall:Barrier");
    ASSERT_EQ(barrierLog.size(), 1u);
    // The part was given no tag, so the other side reads the default, `Untagged`.
    EXPECT_EQ(barrierLog[0], "begin:Wall:FrontBody:Untagged");

    // Backs off about 3 units, far enough to separate, and the contact must end exactly once.
    for (int i = 0; i < 30; ++i) {
        body->movePosition(bus->transform().position() - Vector3{0, 0, 0.1f});
        engine::FrameLoop::runFrames(1);
    }
    EXPECT_EQ(count(busLog, "end:FrontBody:Wall:Barrier"), 1);
}

// Both sides moved by code, both made of parts: each side names its own touched part.
TEST_F(PhysicsTest, KinematicBodiesOfSeveralPartsNameThePartsThatMet) {
    // Each row places the car on another side of the bus and moves the bus toward it, so a
    // different bus part must meet the car first.
    struct Case {
        Vector3 carAt;
        Vector3 busStep;
        const char* busPart;
        const char* carPart;
    };
    for (const Case& c : {Case{{0, 0, 6}, {0, 0, 0.1f}, "FrontBody", "Near"},
                          Case{{3.5f, 0, 0}, {0.05f, 0, 0}, "SidesBody", "Near"},
                          Case{{0, 0, -6}, {0, 0, -0.1f}, "BackBody", "Near"}}) {
        engine::World::reset();
        std::vector<std::string> busLog;
        std::vector<std::string> carLog;
        GameObject* bus = GameObject::create("Bus");
        bus->addComponent<Rigidbody>(BodyType::Kinematic);
        bus->addComponent<ContactLog>(&busLog);
        for (auto [name, z, size] : {std::tuple{"FrontBody", 2.0f, Vector3{2, 2, 1}},
                                     std::tuple{"SidesBody", 0.0f, Vector3{2.4f, 2, 3}},
                                     std::tuple{"BackBody", -2.0f, Vector3{2, 2, 1}}}) {
            GameObject* part = GameObject::create(name, bus);
            part->transform().setLocalPosition({0, 0, z});
            part->addComponent<BoxCollider>(size);
        }
        GameObject* car = GameObject::create("Car");
        car->transform().setPosition(c.carAt);
        car->addComponent<Rigidbody>(BodyType::Kinematic);
        car->addComponent<ContactLog>(&carLog);
        // One part toward the bus, one behind it.
        const Vector3 towardBus = (Vector3{} - c.carAt).normalized();
        for (auto [name, side] : {std::pair{"Near", 0.8f}, std::pair{"Far", -0.8f}}) {
            GameObject* part = GameObject::create(name, car);
            part->setTag("Traffic");
            part->transform().setLocalPosition(towardBus * side);
            part->addComponent<BoxCollider>(Vector3{1.5f, 1.5f, 1.5f});
        }

        auto* body = bus->getComponent<Rigidbody>();
        // Stops at the first event, before further parts can touch. In the first row the gap is
        // 4.45 - 2.5 = 1.95, or about 20 moves.
        for (int i = 0; i < 80 && busLog.empty(); ++i) {
            body->movePosition(bus->transform().position() + c.busStep);
            engine::FrameLoop::runFrames(1);
        }
        ASSERT_EQ(busLog.size(), 1u) << c.busPart;
        EXPECT_EQ(busLog[0], std::string("begin:") + c.busPart + ":" + c.carPart + ":Traffic");
        ASSERT_EQ(carLog.size(), 1u) << c.busPart;
        EXPECT_EQ(carLog[0], std::string("begin:") + c.carPart + ":" + c.busPart + ":Untagged");
    }
}

// Bodies moved by code meet bodies and triggers, not the fixed scenery: walls stop only what
// the simulation moves.
TEST_F(PhysicsTest, KinematicBodiesPassFixedCollidersButNotTriggers) {
    std::vector<std::string> log;
    GameObject* wall = GameObject::create("Wall");
    wall->transform().setPosition({0, 0, 3});
    wall->addComponent<BoxCollider>(Vector3{6, 3, 1});
    GameObject* zone = GameObject::create("Zone");
    zone->setTag("RoadGround");
    zone->transform().setPosition({0, 0, 6});
    zone->addComponent<BoxCollider>(Vector3{6, 3, 1})->setTrigger(true);
    GameObject* car = GameObject::create("Car");
    car->addComponent<Rigidbody>(BodyType::Kinematic);
    car->addComponent<BoxCollider>(Vector3{1, 1, 1});
    car->addComponent<ContactLog>(&log);
    // Eighty moves of 0.1 bring the car to z = 8, through the wall at 2.5 to 3.5 and out of the
    // zone at 5.5 to 6.5, as its rear face ends at 7.5.
    for (int i = 0; i < 80; ++i) {
        car->getComponent<Rigidbody>()->movePosition(car->transform().position() + Vector3{0, 0, 0.1f});
        // Steps the simulation directly, so that each move is matched by exactly one fixed step.
        engine::Physics::step(engine::Time::fixedDeltaTime());
    }
    EXPECT_NEAR(car->transform().position().z, 8.0f, 1e-3f) << "through the wall";
    // Comparing the whole log also proves that passing the wall raised no event.
    EXPECT_EQ(log, (std::vector<std::string>{"enter:Car:Zone:RoadGround", "exit:Car:Zone:RoadGround"}));
}

TEST_F(PhysicsTest, HandlerMayDestroyWhatItTouchedAndTheBodyLeavesTheWorld) {
    GameObject* floor = ground();
    floor->addComponent<Destroyer>();
    // Held by handle, since the object is destroyed during the run and a plain pointer could not
    // tell that it is gone.
    const engine::Handle<GameObject> b = ball({0, 1, 0});
    engine::FrameLoop::runFrames(60);
    EXPECT_TRUE(b.isGone()) << "the floor destroyed the ball it touched";

    GameObject* second = ball({0, 1, 0});
    second->destroy();
    engine::FrameLoop::runFrames(1);
    // The ray starts at 5 and ends at 0.1, just above the floor, so only a leftover ball could be
    // hit.
    EXPECT_FALSE(Physics::raycast({0, 5, 0}, {0, -1, 0}, 4.9f)) << "a destroyed ball leaves no collider behind";

    floor->destroy();
    engine::FrameLoop::runFrames(1);
    GameObject* third = ball({0, 1, 0});
    engine::FrameLoop::runFrames(60);
    // A second of free fall from 1 ends near -3.9; with a floor left over, the ball would have
    // stopped at 0.5.
    EXPECT_LT(third->transform().position().y, -1.0f) << "nothing is left to stand on";
}

TEST_F(PhysicsTest, SleepStopsTheBodyAndTeleportMovesItAtOnce) {
    GameObject* b = ball({0, 10, 0});
    auto* body = b->getComponent<Rigidbody>();
    body->setVelocity({3, 0, 0});
    body->addTorque({0, 100, 0}, engine::ForceMode::Impulse);
    engine::FrameLoop::runFrames(10);
    EXPECT_GT(body->angularVelocity().y, 1.0f);

    // The ball is moving and spinning when it is moved to the origin. Sleep then has to hold it
    // there for 30 frames, against both that motion and gravity.
    body->teleport({0, 0, 0}, engine::Quaternion::identity());
    body->sleep();
    EXPECT_TRUE(body->isSleeping());
    engine::FrameLoop::runFrames(30);
    EXPECT_EQ(b->transform().position(), (Vector3{0, 0, 0}));

    // Setting a velocity wakes the body again: 6 frames at 12 units a second cover about 1.2
    // units.
    body->setVelocity({0, 0, -12});
    engine::FrameLoop::runFrames(6);
    EXPECT_LT(b->transform().position().z, -1.0f);
}

TEST_F(PhysicsTest, GravityBelongsToTheScene) {
    engine::SceneRegistry::add("PhysicsA", [] {});
    engine::SceneRegistry::add("PhysicsB", [] {});
    engine::SceneManager::loadNow("PhysicsA");
    // Set after loading the scene, because a load puts gravity back to the default, as the second
    // load below shows.
    Physics::setGravity({0, -30, 0});
    EXPECT_EQ(Physics::gravity(), (Vector3{0, -30, 0}));
    GameObject* b = ball({0, 0, 0});
    engine::FrameLoop::runFrames(30);
    // Half a second under -30: about 3.75 down, where -9.81 would give about 1.2.
    EXPECT_LT(b->transform().position().y, -3.0f);

    engine::SceneManager::loadNow("PhysicsB");
    EXPECT_EQ(Physics::gravity(), Physics::kDefaultGravity);
}

}  // namespace
