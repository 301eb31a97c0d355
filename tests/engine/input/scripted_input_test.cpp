/*
 * Plays scripted mouse, key, touch, axis and text events and checks what the input queries report
 * on each frame. Events are scheduled by absolute frame number, counted from the frame the next
 * step will be, and runFrames then advances through them. The order matters: a test schedules
 * first, steps, and reads the state of the frame just run. Changes such as down, up, scroll and
 * typed text show for a single frame, while held state lasts until its release.
 */
#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"

using engine::FrameLoop;
using engine::Input;
using engine::Key;
using engine::TouchPhase;
using engine::Vector2;

namespace {

class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        script = &Input::useScript();
    }
    void TearDown() override { engine::World::reset(); }
    // The frame the next step will be.
    static long long next() { return engine::Time::frameCount() + 1; }
    engine::ScriptedInput* script = nullptr;
};

struct MouseFrame {
    bool down;
    bool held;
    bool up;
};

TEST_F(ScriptedInputTest, MouseButtonIsDownHeldAndUpOnTheFramesItChanged) {
    const long long f = next();
    // Frames f + 2 and f + 4 get no event: the first shows that held persists by itself, the last
    // that up is gone after one frame.
    script->press(f, {10, 20}).move(f + 1, {15, 25}).release(f + 3, {30, 40});
    const MouseFrame expected[] = {
        {true, true, false}, {false, true, false}, {false, true, false}, {false, false, true}, {false, false, false},
    };
    for (const MouseFrame& e : expected) {
        FrameLoop::runFrames(1);
        SCOPED_TRACE(engine::Time::frameCount());
        EXPECT_EQ(Input::getMouseButtonDown(), e.down);
        EXPECT_EQ(Input::getMouseButton(), e.held);
        EXPECT_EQ(Input::getMouseButtonUp(), e.up);
    }
    // The pointer stays where the release put it, even a frame later.
    EXPECT_EQ(Input::mousePosition(), (Vector2{30, 40}));
    EXPECT_TRUE(script->finished());
}

TEST_F(ScriptedInputTest, PressAndReleaseInOneFrameAreSeenOnTwoFrames) {
    const long long f = next();
    // The release shares the press's frame but is reported one frame later, so game code polling
    // once per frame sees both edges.
    script->press(f, {1, 1}).release(f, {1, 1});
    script->keyDown(f, Key::Space).keyUp(f, Key::Space);
    FrameLoop::runFrames(1);
    EXPECT_TRUE(Input::getMouseButtonDown());
    EXPECT_TRUE(Input::getKeyDown(Key::Space));
    FrameLoop::runFrames(1);
    EXPECT_TRUE(Input::getMouseButtonUp());
    EXPECT_TRUE(Input::getKeyUp(Key::Space));
    // On the frame that reports the key going up, it no longer counts as held.
    EXPECT_FALSE(Input::getKey(Key::Space));
}

TEST_F(ScriptedInputTest, TouchesGoThroughTheirPhasesFrameByFrame) {
    const long long f = next();
    // Finger 7 stays first in the list throughout. Both touches finish on f + 3 yet are still
    // counted there, so their last phase can be read; the count drops to 0 on f + 4.
    script->touchBegin(f, 7, {100, 100})
        .touchMove(f + 1, 7, {110, 90})
        .touchBegin(f + 1, 8, {300, 300})
        .touchEnd(f + 3, 7)
        .touchCancel(f + 3, 8);
    struct Expected {
        int count;
        TouchPhase first;
    };
    const Expected frames[] = {
        {1, TouchPhase::Began}, {2, TouchPhase::Moved}, {2, TouchPhase::Stationary}, {2, TouchPhase::Ended}, {0, {}},
    };
    for (const Expected& e : frames) {
        FrameLoop::runFrames(1);
        SCOPED_TRACE(engine::Time::frameCount());
        // Must be an ASSERT: touch(0) is dereferenced below, and an index past the count yields a
        // null pointer.
        ASSERT_EQ(Input::touchCount(), e.count);
        if (e.count > 0) {
            EXPECT_EQ(Input::touch(0)->phase, e.first);
        }
    }
}

TEST_F(ScriptedInputTest, TouchMovementCarriesItsDelta) {
    const long long f = next();
    // Two moves in one frame add up: (5,0) and then (0,7) make a delta of (5,7) from the start at
    // (0,0).
    script->touchBegin(f, 1, {0, 0}).touchMove(f + 1, 1, {5, 0}).touchMove(f + 1, 1, {5, 7});
    FrameLoop::runFrames(2);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::touch(0)->position, (Vector2{5, 7}));
    EXPECT_EQ(Input::touch(0)->deltaPosition, (Vector2{5, 7}));
    FrameLoop::runFrames(1);
    // Without a new move the delta falls back to zero.
    EXPECT_EQ(Input::touch(0)->deltaPosition, (Vector2{0, 0}));
    EXPECT_EQ(Input::touch(1), nullptr);
}

TEST_F(ScriptedInputTest, PrimaryPointerIsTheFirstTouchElseTheLeftButton) {
    const long long f = next();
    script->click(f, {50, 60});
    // Starts at f + 3 so that the click, down on f and up on f + 1, is over and the pointer can
    // change from mouse to touch.
    script->tap(f + 3, {5, 6}, 2);
    FrameLoop::runFrames(1);
    engine::Pointer p = Input::primaryPointer();
    EXPECT_TRUE(p.down);
    // The mouse has no finger, which -1 marks; the tap below reports the id it was given, 2.
    EXPECT_EQ(p.fingerId, -1);
    EXPECT_EQ(p.position, (Vector2{50, 60}));
    FrameLoop::runFrames(1);
    EXPECT_TRUE(Input::primaryPointer().up);
    FrameLoop::runFrames(2);
    p = Input::primaryPointer();
    EXPECT_TRUE(p.down);
    EXPECT_EQ(p.fingerId, 2);
    EXPECT_EQ(p.position, (Vector2{5, 6}));
    FrameLoop::runFrames(1);
    EXPECT_TRUE(Input::primaryPointer().up);
    EXPECT_FALSE(Input::primaryPointer().held);
}

TEST_F(ScriptedInputTest, AxesFollowKeysUnlessASourceSetsThem) {
    const long long f = next();
    // Neither key is released, so from f + 1 both directions are held: +1 and -1 sum to 0.
    script->keyDown(f, Key::Right).keyDown(f + 1, Key::A).scroll(f + 2, {0, 0.5f});
    script->axis(f + 3, "Vertical", 0.25f).tilt(f + 3, {0.5f, -0.8f, 0});
    FrameLoop::runFrames(1);
    EXPECT_EQ(Input::getAxis("Horizontal"), 1.0f);
    FrameLoop::runFrames(1);
    EXPECT_EQ(Input::getAxis("Horizontal"), 0.0f);  // left and right together cancel
    FrameLoop::runFrames(1);
    EXPECT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.5f);
    EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 0.5f}));
    FrameLoop::runFrames(1);
    EXPECT_EQ(Input::getAxis("Mouse ScrollWheel"), 0.0f);
    // No vertical key is down, so this value can come only from the scripted axis.
    EXPECT_EQ(Input::getAxis("Vertical"), 0.25f);
    EXPECT_EQ(Input::acceleration(), (engine::Vector3{0.5f, -0.8f, 0}));
    // An axis name nobody knows reads as zero.
    EXPECT_EQ(Input::getAxis("Nonsense"), 0.0f);
}

TEST_F(ScriptedInputTest, TypedTextLastsOneFrameAndKeyNamesResolve) {
    // The letters outside ASCII take several bytes each in UTF-8, so the text must pass through
    // unsplit.
    script->type(next(), "Merhaba ğüş");
    FrameLoop::runFrames(1);
    EXPECT_EQ(Input::inputString(), "Merhaba ğüş");
    FrameLoop::runFrames(1);
    EXPECT_TRUE(Input::inputString().empty());
    EXPECT_EQ(engine::keyByName("Escape"), Key::Escape);
    EXPECT_EQ(engine::keyByName("q"), Key::Q);
    EXPECT_EQ(engine::keyByName("7"), Key::Digit7);
    EXPECT_EQ(engine::keyByName("F12"), Key::F12);
    // A name without a key gives an empty optional, so callers can tell it from a real key.
    EXPECT_EQ(engine::keyByName("F13"), std::nullopt);
    EXPECT_EQ(engine::keyByName("hyper"), std::nullopt);
}

}  // namespace
