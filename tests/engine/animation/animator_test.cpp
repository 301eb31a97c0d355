/*
 * Checks how an animator picks states, sends timed events, moves its object and poses joints. The
 * fixture registers a small controller text as a resource, loads it into an animator on a fresh
 * object and puts a log beside it. A test then sets a parameter, lets time pass and reads back
 * state, events or transform. Time passes either in engine frames of 1/60 s or through direct
 * advance calls with a chosen step. World and resources are shared by the process, so they are
 * emptied around the tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/animation/pose_rig.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace {

using engine::AnimationEvent;
using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;

// Notes each event with the scaled time it arrived at.
class EventLog : public engine::Component, public engine::AnimationEventReceiver {
public:
    // No test registers the log with the animator; being a receiver on the same object is enough.
    // Both lists grow together, so times[i] belongs to names[i].
    void onAnimationEvent(const AnimationEvent& e) override {
        names.push_back(e.name);
        times.push_back(engine::Time::time());
    }
    std::vector<std::string> names;
    std::vector<float> times;
    int count(const std::string& name) const { return static_cast<int>(std::count(names.begin(), names.end(), name)); }
};

// Idle is the state expected right after loading. The transitions to Attack and Guard have no
// "from", so they are not tied to one state: a test goes from Happy straight to Guard.
constexpr const char* kFighter = R"({
  "name": "Fighter",
  "parameters": {"go": "trigger", "guard": "bool", "mood": "int"},
  "states": {
    "Idle": {"length": 1, "loop": true},
    "Attack": {"length": 1, "rootMotion": [0, 0, 2], "events": [{"time": 0.5, "name": "kick"}, {"time": 0.9, "name": "rearm"}],
               "keys": [{"t": 0, "rightLegForward": 0}, {"t": 0.5, "rightLegForward": 80}]},
    "Guard": {"length": 1, "loop": true, "pose": {"crouch": 1}},
    "Happy": {"length": 1, "loop": true}
  },
  "transitions": [
    {"to": "Attack", "when": [{"param": "go"}]},
    {"from": "Attack", "to": "Idle", "exitTime": 1},
    {"to": "Guard", "when": [{"param": "guard", "is": true}], "canTransitionToSelf": false},
    {"from": "Guard", "to": "Idle", "when": [{"param": "guard", "is": false}]},
    {"from": "Idle", "to": "Happy", "when": [{"param": "mood", "greater": 1}]}
  ]
})";

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        engine::Resources::clear();
        engine::Resources::addText("Animators/Fighter", kFighter);
        GameObject* object = GameObject::create("Fighter");
        animator = object->addComponent<Animator>();
        // The text must be registered before this, because the controller is looked up by that
        // path.
        ASSERT_TRUE(animator->setController("Animators/Fighter"));
        log = object->addComponent<EventLog>();
    }
    void TearDown() override {
        engine::World::reset();
        engine::Resources::clear();
    }
    Animator* animator = nullptr;
    EventLog* log = nullptr;
};

TEST_F(AnimatorTest, EventFiresAtItsTimeOncePerPlayAndRearmsOnTheNext) {
    EXPECT_EQ(animator->currentState(), "Idle");
    engine::FrameLoop::runFrames(3);
    animator->setTrigger("go");
    // The trigger is acted on during the next frame, so one frame runs before the entry time is
    // noted.
    engine::FrameLoop::runFrames(1);
    ASSERT_EQ(animator->currentState(), "Attack");
    const float entered = engine::Time::time();

    // 120 frames are 2 s, twice the length of Attack, so a kick that repeated within one play or
    // after its end would be counted.
    engine::FrameLoop::runFrames(120);
    ASSERT_EQ(log->count("kick"), 1);
    // Events arrive on frame steps, so the kick may be up to one frame off 0.5 s. It is entry 0
    // because rearm follows at 0.9 s.
    EXPECT_NEAR(log->times[0] - entered, 0.5f, 1.0f / 60 + 1e-4f);
    EXPECT_EQ(log->count("rearm"), 1);
    EXPECT_EQ(animator->currentState(), "Idle") << "back at the end of the play";

    animator->setTrigger("go");
    engine::FrameLoop::runFrames(60);
    EXPECT_EQ(log->count("kick"), 2);
}

TEST_F(AnimatorTest, RootMotionMovesTheObjectOnlyWhenAsked) {
    animator->setTrigger("go");
    // A step of zero takes the transition without using up play time, so the steps below count
    // from the start of Attack.
    animator->advance(0.0f);
    animator->advance(0.5f);
    EXPECT_EQ(animator->transform().localPosition(), (engine::Vector3{0, 0, 0}));
    animator->setApplyRootMotion(true);
    animator->gameObject().transform().setLocalEulerAngles({0, 90, 0});
    // 2 units over a 1 s play give 0.5 for a quarter second. The half second played with root
    // motion off is not made up for.
    animator->advance(0.25f);
    const engine::Vector3 moved = animator->transform().localPosition();
    EXPECT_NEAR(moved.length(), 0.5f, 1e-4f);
    EXPECT_NEAR(std::abs(moved.x), 0.5f, 1e-4f) << "along the object's own forward axis";
    // Of this 0.5 s step 0.25 s still belongs to Attack: 0.5 + 0.25 * 2 = 1.0, where the full step
    // would give 1.5.
    animator->advance(0.5f);  // the play ends at 1 s: no travel past it
    EXPECT_NEAR(animator->transform().localPosition().length(), 1.0f, 1e-4f);
}

TEST_F(AnimatorTest, NothingPlaysWhileTheTimeScaleIsZero) {
    animator->setTrigger("go");
    engine::FrameLoop::runFrames(2);
    engine::Time::setTimeScale(0.0f);
    engine::FrameLoop::runFrames(120);
    EXPECT_EQ(log->count("kick"), 0);
    engine::Time::setTimeScale(1.0f);
    // 40 frames are about 0.67 s, enough to pass the kick from where the play was held.
    engine::FrameLoop::runFrames(40);
    EXPECT_EQ(log->count("kick"), 1);
}

TEST_F(AnimatorTest, ParametersDriveTransitions) {
    // "greater" is strict: with the limit at 1, a mood of 1 stays in Idle and 2 moves on.
    animator->setInteger("mood", 1);
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Idle");
    animator->setInteger("mood", 2);
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Happy");

    animator->setBool("guard", true);
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Guard");
    // The guard condition still holds here. As canTransitionToSelf is false, Guard is not entered
    // again and its time runs on.
    animator->advance(0.5f);
    EXPECT_EQ(animator->currentState(), "Guard") << "a held bool does not restart its state";
    EXPECT_GT(animator->stateTime(), 0.4f);
    EXPECT_FLOAT_EQ(animator->pose().crouch, 1.0f);
    animator->setBool("guard", false);
    // mood is still 2 from above; left so, Idle could pass straight on to Happy.
    animator->setInteger("mood", 0);
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Idle");

    // A trigger is used up by the transition it fires.
    animator->setTrigger("go");
    animator->advance(0.1f);
    animator->advance(1.0f);
    animator->advance(0.1f);
    EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, SwappedOverrideControllerTakesEffect) {
    // The override names just what differs. Its event list takes the place of the base's list,
    // while Idle and the "go" trigger come from the base.
    engine::Resources::addText("Animators/SlowFighter", R"({
      "base": "Animators/Fighter", "name": "SlowFighter",
      "states": {"Attack": {"length": 2, "events": [{"time": 1.5, "name": "kick"}]}}
    })");
    ASSERT_TRUE(animator->setController("Animators/SlowFighter"));
    EXPECT_EQ(animator->controller()->name, "SlowFighter");
    animator->setTrigger("go");
    engine::FrameLoop::runFrames(1);
    const float entered = engine::Time::time();
    // After 1 s the base's Attack would have kicked and be at its end; this one is halfway. The
    // next 60 frames pass 1.5 s.
    engine::FrameLoop::runFrames(60);
    EXPECT_EQ(log->count("kick"), 0) << "the base's time no longer counts";
    EXPECT_EQ(animator->currentState(), "Attack");
    engine::FrameLoop::runFrames(60);
    ASSERT_EQ(log->count("kick"), 1);
    EXPECT_NEAR(log->times[0] - entered, 1.5f, 1.0f / 60 + 1e-4f);

    EXPECT_FALSE(animator->setController("Animators/Missing"));
    EXPECT_EQ(animator->controller()->name, "SlowFighter") << "a missing controller keeps the current one";
}

TEST_F(AnimatorTest, UnusableControllersAreRefusedWithAReason) {
    // Messages are compared whole, so a reworded one fails here. The "Jump" case needs the
    // fixture's Animators/Fighter, as a base must be found before its states can be compared.
    struct Case {
        const char* json;
        const char* reason;
    };
    for (const Case& c : {
             Case{R"({"states": {"A": {"length": 1}}, "transitions": [{"to": "B"}]})",
                  "a transition goes to no state: \"B\""},
             Case{R"({"states": {"A": {"length": 1}}, "transitions": [{"to": "A", "when": [{"param": "x"}]}]})",
                  "a condition reads no parameter: \"x\""},
             Case{R"({"states": {"A": {"length": 0}}})", "state \"A\" needs a length above 0"},
             Case{R"({"parameters": {"p": "colour"}, "states": {"A": {}}})", "unknown parameter type \"colour\""},
             Case{R"({"base": "Animators/Fighter", "states": {"Jump": {"length": 1}}})",
                  "the base has no state \"Jump\" to override"},
             Case{R"({"base": "Animators/Nowhere"})", "animator not found: Animators/Nowhere"},
             Case{R"({"base": "../secret"})", "not an animator path: ../secret"},
         }) {
        std::string error;
        EXPECT_FALSE(AnimatorController::parse(c.json, &error)) << c.json;
        EXPECT_EQ(error, c.reason);
    }
}

TEST_F(AnimatorTest, PoseRigShowsTheStateOnTheJoints) {
    GameObject* hips = GameObject::create("Hips", &animator->gameObject());
    hips->transform().setLocalPosition({0, 1, 0});
    GameObject* leg = GameObject::create("RightLeg", hips);
    GameObject* foot = GameObject::create("Foot", leg);
    foot->transform().setLocalPosition({0, -1, 0});
    animator->gameObject().addComponent<engine::PoseRig>(0.5f);

    animator->setBool("guard", true);
    engine::FrameLoop::runFrames(10);
    // A crouch of 1 takes the 0.5 given to the rig off the hips' height of 1.
    EXPECT_NEAR(hips->transform().localPosition().y, 0.5f, 1e-4f) << "a full crouch lowers the hips";

    animator->setBool("guard", false);
    engine::FrameLoop::runFrames(12);
    animator->setTrigger("go");
    // 32 frames are just over 0.5 s, when the leg reaches 80. Swung by 80 degrees, a leg of 1 unit
    // brings the foot sin(80°) = 0.98 forward. Root motion is off, so this z comes from the swing.
    engine::FrameLoop::runFrames(32);
    ASSERT_EQ(animator->currentState(), "Attack");
    EXPECT_GT(foot->transform().position().z, 0.9f) << "the kicking leg swings the foot forward";
}

// Every shipped controller reads, and the fighter's punch runs through its events.
TEST(ContentAnimators, ShippedControllersLoadAndTheFighterPunches) {
    engine::World::reset();
    engine::Resources::clear();
    engine::Resources::addFolder(VORN_SOURCE_DIR "/content");
    int loaded = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VORN_SOURCE_DIR "/content/animators")) {
        const std::string name = "Animators/" + entry.path().stem().string();
        EXPECT_TRUE(AnimatorController::load(name)) << name;
        ++loaded;
    }
    // Without a lower bound, an empty folder would pass the loop unnoticed.
    EXPECT_GE(loaded, 6);

    GameObject* vice = GameObject::create("Vice");
    auto* animator = vice->addComponent<Animator>();
    auto* log = vice->addComponent<EventLog>();
    ASSERT_TRUE(animator->setController("Animators/ViceLeaderFightAnim"));
    animator->setTrigger("left");
    engine::FrameLoop::runFrames(60);
    EXPECT_EQ(log->names, (std::vector<std::string>{"LeftPunchEvent", "canPunchAgainEvent"}));
    engine::World::reset();
    engine::Resources::clear();
}

}  // namespace
