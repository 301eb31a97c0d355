/*
 * Runs tweens through the real frame loop and checks the values they write, their callbacks and
 * how they end. A tween is made on an object or a setter function, frames are run, and the target
 * is read back. The timings rest on a frame of 1/60 second, so 0.1 seconds is 6 frames and 1
 * second is 60. The world is reset around each test because objects live there, and several tests
 * also check that the tween manager holds nothing afterwards.
 */
#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/tween_targets.h"
#include "engine/core/world.h"
#include "engine/tween/tweens.h"

using engine::Ease;
using engine::FrameLoop;
using engine::GameObject;
using engine::Time;
using engine::Tweens;
using engine::Vector2;
using engine::Vector3;

namespace {

class Tweening : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        object = GameObject::create("Target");
    }
    void TearDown() override { engine::World::reset(); }
    GameObject* object = nullptr;
};

// Stands in for a user interface element: one component offers position, size and colour, and the
// tweens reach it only through those interfaces.
struct Rect : engine::Component, engine::AnchoredRectTarget, engine::ColorTarget {
    Vector2 position;
    Vector2 size{100, 100};
    engine::Color tint;
    Vector2 anchoredPosition() const override { return position; }
    void setAnchoredPosition(Vector2 p) override { position = p; }
    Vector2 sizeDelta() const override { return size; }
    void setSizeDelta(Vector2 s) override { size = s; }
    engine::Color color() const override { return tint; }
    void setColor(engine::Color c) override { tint = c; }
};

struct Group : engine::Component, engine::AlphaTarget {
    float value = 1.0f;
    float alpha() const override { return value; }
    void setAlpha(float a) override { value = a; }
};

TEST_F(Tweening, RunsItsDurationFromTheFrameAfterItWasMade) {
    object->transform().setLocalPosition({0, 0, 0});
    auto tween = Tweens::localMoveX(*object, 6.0f, 0.3f).setEase(Ease::Linear);
    FrameLoop::runFrames(9);  // made between frames: the next frame is its first
    // 0.3 seconds is 18 frames, so 9 of them cover half of the way to 6. The tween must still be
    // active after 17 and finished after 18.
    EXPECT_NEAR(object->transform().localPosition().x, 3.0f, 1e-4f);
    FrameLoop::runFrames(8);
    EXPECT_TRUE(tween.isActive());
    FrameLoop::runFrames(1);
    EXPECT_FALSE(tween.isActive());
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 6.0f);
}

TEST_F(Tweening, RealTimeTweensIgnoreTheTimeScaleAndScaledOnesFreeze) {
    GameObject* other = GameObject::create("Other");
    // With the time scale at 0, frames go on but scaled time stands still. The 30 frames are 0.5
    // seconds of real time, enough for this tween to end while the other keeps its starting scale.
    Tweens::scale(*object, 0.0f, 0.3f).setRealTime();
    Tweens::scale(*other, 0.0f, 0.3f);
    Time::setTimeScale(0.0f);
    FrameLoop::runFrames(30);
    EXPECT_EQ(object->transform().localScale(), Vector3::zero());
    EXPECT_EQ(other->transform().localScale(), Vector3::one());
}

TEST_F(Tweening, DelayLoopsAndYoyoEndWhereTheyShould) {
    // Lies outside the 0 to 1 range of the tween, so it shows whether the setter has run at all.
    float value = -1.0f;
    int steps = 0;
    Tweens::value(0.0f, 1.0f, 0.5f, [&](float v) { value = v; })
        .setEase(Ease::Linear)
        .setDelay(0.5f)
        .setLoops(2, engine::LoopType::Yoyo)
        .onStep([&] { ++steps; });
    // The delay takes 30 frames and each of the two loops another 30, 90 in all. This stops one
    // frame short of the end of the delay.
    FrameLoop::runFrames(29);
    EXPECT_EQ(value, -1.0f);  // still in the delay
    EXPECT_EQ(steps, 0);
    FrameLoop::runFrames(31);
    EXPECT_NEAR(value, 1.0f, 1e-3f);  // the end of the forward loop
    FrameLoop::runFrames(30);
    EXPECT_NEAR(value, 0.0f, 1e-4f);  // back at the start after the yoyo
    // Steps are counted only once the delay is over, at least one for each of the 60 frames of the
    // two loops.
    EXPECT_GE(steps, 60);
    EXPECT_EQ(engine::TweenManager::instance().activeCount(), 0);
}

TEST_F(Tweening, CallbacksRunInOrderAndOnce) {
    std::vector<std::string> calls;
    Tweens::scale(*object, 2.0f, 0.1f)
        .onStart([&] { calls.push_back("start"); })
        .onStep([&] { if (calls.back() != "step") calls.push_back("step"); })
        .onComplete([&] { calls.push_back("complete"); });
    // The tween needs 6 frames; the rest would show a completion that ran twice.
    FrameLoop::runFrames(20);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "step", "complete"}));
}

TEST_F(Tweening, KillByTargetWithOrWithoutCompleting) {
    GameObject* other = GameObject::create("Other");
    bool completedA = false;
    bool completedB = false;
    auto a = Tweens::localMoveY(*object, 10.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { completedA = true; });
    auto b = Tweens::localMoveY(*other, 10.0f, 1.0f).setEase(Ease::Linear).onComplete([&] { completedB = true; });
    // Half of the second has passed, so both objects are at y = 5 when they are killed.
    FrameLoop::runFrames(30);
    Tweens::kill(*object);
    // With true the tween jumps to its end value of 10 and runs its completion callback. Without
    // it the object stays where it was and the callback is dropped.
    Tweens::kill(*other, true);
    EXPECT_FALSE(a.isActive());
    EXPECT_FALSE(b.isActive());
    EXPECT_FALSE(completedA);
    EXPECT_TRUE(completedB);
    EXPECT_NEAR(object->transform().localPosition().y, 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(other->transform().localPosition().y, 10.0f);
    // Enough frames for the killed tween to have finished, had it still been running.
    FrameLoop::runFrames(60);
    EXPECT_NEAR(object->transform().localPosition().y, 5.0f, 1e-3f);
    EXPECT_FALSE(completedA);
}

TEST_F(Tweening, TweenDiesWithItsObjectAndReleasesItsWaiters) {
    struct Host : engine::Component {};
    // The waiting routines belong to a third object, so destroying a tween's target does not end
    // them as well.
    auto* host = GameObject::create("Host")->addComponent<Host>();
    // The handle is passed by value because a coroutine keeps copies of its parameters while it is
    // suspended. The counter is a pointer and has to outlive the routine.
    auto waiter = [](engine::TweenHandle tween, int* resumed) -> engine::Routine {
        co_await tween.completion();
        ++*resumed;
    };
    int resumed = 0;
    bool completed = false;
    auto onDoomed = Tweens::scale(*object, 3.0f, 1.0f).onComplete([&] { completed = true; });
    GameObject* other = GameObject::create("Other");
    auto killed = Tweens::scale(*other, 3.0f, 1.0f);
    host->startRoutine(waiter(onDoomed, &resumed));
    host->startRoutine(waiter(killed, &resumed));
    // Gives both routines time to reach their wait before the tweens end, one by the loss of its
    // object and the other by kill(). Either way the waiter must resume, or it would hang for
    // good.
    FrameLoop::runFrames(5);
    object->destroy();
    killed.kill();
    FrameLoop::runFrames(2);
    EXPECT_FALSE(onDoomed.isActive());
    EXPECT_FALSE(completed);
    EXPECT_EQ(resumed, 2);
    EXPECT_EQ(engine::TweenManager::instance().activeCount(), 0);
}

TEST_F(Tweening, AnchoredSizeColourAndFadeGoThroughTheTargetInterfaces) {
    auto* rect = object->addComponent<Rect>();
    Tweens::anchoredMoveY(*object, 30.0f, 0.1f);
    Tweens::size(*object, {200, 80}, 0.1f);
    Tweens::color(*object, engine::Color::grey(), 0.1f);
    FrameLoop::runFrames(10);
    // Only y was tweened, so x keeps its starting value of 0.
    EXPECT_EQ(rect->position, (Vector2{0, 30}));
    EXPECT_EQ(rect->size, (Vector2{200, 80}));
    EXPECT_EQ(rect->tint, engine::Color::grey());

    Tweens::fade(*object, 0.0f, 0.1f);  // no alpha target: the colour's alpha
    FrameLoop::runFrames(10);
    EXPECT_EQ(rect->tint.a, 0.0f);
    auto* group = object->addComponent<Group>();
    Tweens::fade(*object, 0.25f, 0.1f);  // an alpha target wins
    FrameLoop::runFrames(10);
    EXPECT_EQ(group->value, 0.25f);
    EXPECT_EQ(rect->tint.a, 0.0f);

    // Has to exist before the failing call to catch its message. A target without the needed
    // interface gives an inactive handle instead of an exception.
    engine::LogCapture log;
    GameObject* bare = GameObject::create("Bare");
    EXPECT_FALSE(Tweens::anchoredMove(*bare, {1, 1}, 0.1f).isActive());
    EXPECT_TRUE(log.contains("has nothing to anchored move"));
}

TEST_F(Tweening, ATweenOutlivingItsComponentTouchesNothing) {
    auto* rect = object->addComponent<Rect>();
    auto tween = Tweens::anchoredMoveX(*object, 100.0f, 1.0f);
    FrameLoop::runFrames(5);
    // Only the component goes; its object lives on, so the tween cannot count on the object's
    // destruction to stop it. The 75 frames in all reach past its 60.
    rect->destroy();
    FrameLoop::runFrames(70);  // would write to freed memory without the guard (run under ASan)
    EXPECT_FALSE(tween.isActive());
}

TEST_F(Tweening, PunchSwingsAndSettlesBackAtTheStart) {
    object->transform().setLocalEulerAngles({0, 0, 0});
    float largest = 0.0f;
    Tweens::punchRotation(*object, {30, 0, 0}, 0.3f, 3, 1.0f).onStep([&] {
        const float x = object->transform().localEulerAngles().x;
        // Angles read back as 0 to 360, so a swing to -20 degrees shows as 340 and is turned into
        // 20. Both directions then count toward the largest swing.
        largest = std::max(largest, x > 180 ? 360 - x : x);
    });
    FrameLoop::runFrames(20);
    EXPECT_GT(largest, 15.0f);
    EXPECT_LE(largest, 30.0f);
    // The comparison uses the angle between rotations, as a tiny negative angle would read as
    // nearly 360.
    EXPECT_LT(engine::Quaternion::angle(object->transform().localRotation(), engine::Quaternion::identity()), 0.01f);
}

TEST_F(Tweening, FullAngleRotationSpinsWholeTurns) {
    GameObject* shortest = GameObject::create("Shortest");
    // At 1800 degrees a second a frame turns the object by 30 degrees. Whole turns drop out when
    // the angle is read back: 450 shows as 90 and 900 as 180.
    Tweens::localRotate(*object, {0, 0, 1800}, 1.0f, engine::RotateMode::FullAngles).setEase(Ease::Linear);
    Tweens::localRotate(*shortest, {0, 0, 1800}, 1.0f).setEase(Ease::Linear);
    FrameLoop::runFrames(15);  // 450 degrees
    EXPECT_NEAR(object->transform().localEulerAngles().z, 90.0f, 0.05f);
    FrameLoop::runFrames(15);  // 900 degrees
    EXPECT_NEAR(object->transform().localEulerAngles().z, 180.0f, 0.05f);
    // 1800 degrees is where it began, so the short way does not move at all.
    EXPECT_LT(engine::Quaternion::angle(shortest->transform().localRotation(), engine::Quaternion::identity()), 0.05f);
}

TEST_F(Tweening, KillAllStopsEveryTweenAndRunsNoCompletion) {
    int completions = 0;
    for (int i = 0; i < 5; ++i) {
        Tweens::value(0.0f, 1.0f, 1.0f, [](float) {}).onComplete([&] { ++completions; });
    }
    FrameLoop::runFrames(3);
    Tweens::killAll();
    // Runs past the 60 frames the tweens would have needed, so a survivor would have completed and
    // been counted.
    FrameLoop::runFrames(100);
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(engine::TweenManager::instance().activeCount(), 0);
}

}  // namespace

namespace {

TEST_F(Tweening, AFailingCallbackEndsOnlyItsOwnTween) {
    engine::LogCapture log;
    // Throws on its first step. The manager has to catch it inside its update, so that the other
    // tween still gets its turn in the same frames and reaches its end.
    auto bad = Tweens::value(0.0f, 1.0f, 1.0f, [](float) {}).onStep([] { throw std::runtime_error("bad step"); });
    auto good = Tweens::localMoveX(*object, 1.0f, 0.1f);
    FrameLoop::runFrames(10);
    EXPECT_FALSE(bad.isActive());
    EXPECT_FALSE(good.isActive());
    EXPECT_FLOAT_EQ(object->transform().localPosition().x, 1.0f);
    // The log entry carries the text of the exception.
    EXPECT_TRUE(log.contains("tween stopped by an error in a callback: bad step"));
    EXPECT_EQ(engine::TweenManager::instance().activeCount(), 0);
}

}  // namespace
