/*
 * Runs coroutines on a simulated frame loop and checks when they resume, what ends them and
 * whether their captures are released. startRoutine() runs a body at once up to its first wait;
 * after that the frames resume it, and the returned handle reports on it or stops it. Time moves
 * only when a test asks: runFrames() advances 1/60 s per frame, step() by the given delta.
 * Coroutines report back through pointers to test locals. The last tests turn to the loop itself:
 * fixed steps, limits on the delta and the order of phases.
 */
#include <gtest/gtest.h>

#include <memory>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "world_fixture.h"

using engine::FrameLoop;
using engine::GameObject;
using engine::Routine;
using engine::Time;

namespace {

using FramePhaseList = std::vector<std::pair<engine::FramePhase, std::string>>;

struct Host : engine::Component {};

// Tests compare absolute frame numbers and times, such as "started0", so they rely on each test
// beginning at frame 0 and time 0.
class Routines : public engine_test::WorldTest {
protected:
    // Creates the owner on first use and caches it. World::reset() leaves host_ pointing at a
    // destroyed component, so a test that resets must null it before calling this again.
    Host* host() {
        if (!host_) host_ = GameObject::create("Host")->addComponent<Host>();
        return host_;
    }
    Host* host_ = nullptr;
};

Routine markAfter(engine::WaitSeconds wait, bool* done) {
    co_await wait;
    *done = true;
}

Routine markAfterReal(engine::WaitRealSeconds wait, bool* done) {
    co_await wait;
    *done = true;
}

TEST_F(Routines, ScaledWaitStandsStillAtTimeScaleZeroWhileRealWaitGoesOn) {
    bool scaledDone = false;
    bool realDone = false;
    host()->startRoutine(markAfter({1.0f}, &scaledDone));
    host()->startRoutine(markAfterReal({1.0f}, &realDone));
    Time::setTimeScale(0.0f);
    // 120 frames of 1/60 s make 2 s of real time but 0 s of scaled time, so only the real
    // one-second wait ends.
    FrameLoop::runFrames(120);
    EXPECT_TRUE(realDone);
    EXPECT_FALSE(scaledDone);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-4f);

    Time::setTimeScale(1.0f);
    // The scaled wait still needs its full second: 59 frames give about 0.983 s and the 60th
    // completes it.
    FrameLoop::runFrames(59);
    EXPECT_FALSE(scaledDone);
    FrameLoop::runFrames(1);
    EXPECT_TRUE(scaledDone);
}

TEST_F(Routines, HalfTimeScaleDoublesTheFramesOfAScaledWait) {
    bool done = false;
    Time::setTimeScale(0.5f);
    host()->startRoutine(markAfter({0.5f}, &done));
    // At half scale a frame adds 1/120 s, so 0.5 s takes 60 frames. The second argument limits how
    // many frames runUntil may run.
    EXPECT_FALSE(FrameLoop::runUntil([&] { return done; }, 59));
    EXPECT_TRUE(FrameLoop::runUntil([&] { return done; }, 1));
}

TEST_F(Routines, WaitsResumeAtTheirPointsOfTheFrame) {
    std::vector<std::string> order;
    struct Probe : engine::Component {
        std::vector<std::string>* order = nullptr;
        void update() override { order->push_back("update" + std::to_string(Time::frameCount())); }
        void lateUpdate() override { order->push_back("late" + std::to_string(Time::frameCount())); }
    };
    auto* probe = GameObject::create("Probe")->addComponent<Probe>();
    probe->order = &order;
    auto routine = [](std::vector<std::string>* out) -> Routine {
        out->push_back("started" + std::to_string(Time::frameCount()));
        co_await engine::WaitForNextFrame{};
        out->push_back("next" + std::to_string(Time::frameCount()));
        co_await engine::WaitForEndOfFrame{};
        out->push_back("end" + std::to_string(Time::frameCount()));
        co_await engine::WaitForEndOfFrame{};
        out->push_back("end" + std::to_string(Time::frameCount()));
    };
    probe->startRoutine(routine(&order));
    FrameLoop::runFrames(2);
    // "started0" comes from startRoutine() itself, before any frame. The next-frame wait resumes
    // between update and late update. An end-of-frame wait made at the end of frame 1 resumes at
    // the end of frame 2, not again in the same frame.
    EXPECT_EQ(order, (std::vector<std::string>{"started0", "update1", "next1", "late1", "end1", "update2", "late2",
                                               "end2"}));
}

TEST_F(Routines, ConditionWaitAndAwaitedRoutinesResumeTheCaller) {
    int flag = 0;
    std::vector<std::string> steps;
    auto inner = [](std::vector<std::string>* out) -> Routine {
        out->push_back("inner start");
        co_await engine::WaitForNextFrame{};
        out->push_back("inner end");
    };
    // A coroutine lambda keeps its captures in the closure object, not in the coroutine frame.
    // Both outer and the inner it refers to must therefore stay alive while the routine runs; here
    // they are locals of the test, which sees the routine finish.
    auto outer = [&inner](std::vector<std::string>* out, int* f) -> Routine {
        co_await engine::WaitUntil{[f] { return *f == 1; }};
        out->push_back("condition met");
        co_await inner(out);
        out->push_back("after inner");
        co_await engine::WaitWhile{[f] { return *f == 1; }};
        out->push_back("done");
    };
    engine::RoutineHandle handle = host()->startRoutine(outer(&steps, &flag));
    FrameLoop::runFrames(3);
    EXPECT_TRUE(steps.empty());
    flag = 1;
    FrameLoop::runFrames(1);
    // Once the condition holds, the awaited routine starts in that same frame and runs to its own
    // first wait.
    EXPECT_EQ(steps, (std::vector<std::string>{"condition met", "inner start"}));
    FrameLoop::runFrames(1);
    // The end of inner and the rest of its caller share one frame, so returning from an awaited
    // routine costs no extra frame.
    EXPECT_EQ(steps.back(), "after inner");
    FrameLoop::runFrames(5);
    EXPECT_TRUE(handle.isRunning());
    flag = 0;
    FrameLoop::runFrames(1);
    EXPECT_EQ(steps.back(), "done");
    EXPECT_FALSE(handle.isRunning());
}

TEST_F(Routines, AwaitingAHandleWaitsUntilThatRoutineIsStopped) {
    auto forever = []() -> Routine {
        while (true) co_await engine::WaitForNextFrame{};
    };
    auto waiter = [](engine::RoutineHandle other, bool* done) -> Routine {
        co_await other;
        *done = true;
    };
    bool done = false;
    engine::RoutineHandle looping = host()->startRoutine(forever());
    host()->startRoutine(waiter(looping, &done));
    FrameLoop::runFrames(10);
    EXPECT_FALSE(done);
    host()->stopRoutine(looping);
    // The handle reports the stop at once; the waiter is then given one frame to notice it and
    // resume.
    EXPECT_FALSE(looping.isRunning());
    FrameLoop::runFrames(1);
    EXPECT_TRUE(done);
}

// A capture that keeps a tally of its live copies and owns heap memory, so a wait that
// destroys what it was handed twice shows as a negative tally (and as a bad free under ASan).
class Tracked {
public:
    explicit Tracked(int* live) : live_(live), payload_(std::make_unique<std::string>(64, 'x')) { ++*live_; }
    // Declaring a copy constructor suppresses the implicit move, so moving a Tracked makes a full
    // copy. No object is ever left with an empty payload, and each one counted up is counted down
    // exactly once.
    Tracked(const Tracked& other) : live_(other.live_), payload_(std::make_unique<std::string>(*other.payload_)) {
        ++*live_;
    }
    Tracked& operator=(const Tracked&) = delete;
    ~Tracked() { --*live_; }
    bool holds() const { return payload_->size() == 64; }

private:
    int* live_;
    std::unique_ptr<std::string> payload_;
};

// The by-value parameter is stored in the coroutine frame and released with that frame, so it has
// to survive the suspension for holds() to be true afterwards.
Routine waitAFrameHolding(Tracked held) {
    co_await engine::WaitForNextFrame{};
    if (!held.holds()) throw std::logic_error("capture lost");
}

// Each case waits in a loop of five passes and must leave no Tracked copy behind. The lambdas
// capture nothing, which lets them convert to a plain function pointer; their state comes in as
// parameters, which the coroutine frame stores.
TEST_F(Routines, RepeatedWaitsOnTemporariesDestroyWhatTheyHoldOnce) {
    using AwaitLoop = Routine (*)(int* live, int* passes);
    struct Case {
        const char* name;
        AwaitLoop loop;
    };
    const Case cases[] = {
        {"until, temporary",
         [](int* live, int* passes) -> Routine {
             for (int i = 0; i < 5; ++i) {
                 // Counts calls of the condition: the first makes it 1 and keeps waiting, the
                 // second makes it 2 and passes. live stays 0 because this case creates no
                 // Tracked.
                 int frames = 0;
                 // Captures enough to be kept on the heap by the wait.
                 co_await engine::WaitUntil{[&frames, live, passes, i] { return ++frames > 1 && *passes == i && *live == 0; }};
                 ++*passes;
             }
         }},
        {"until, named",
         [](int* live, int* passes) -> Routine {
             for (int i = 0; i < 5; ++i) {
                 int frames = 0;
                 auto until = [held = Tracked(live), &frames] { return held.holds() && ++frames > 1; };
                 co_await engine::WaitUntil{until};
                 ++*passes;
             }
         }},
        {"while, named",
         [](int* live, int* passes) -> Routine {
             for (int i = 0; i < 5; ++i) {
                 int frames = 0;
                 // The reverse of the until condition: 1 < 2 keeps waiting, and 2 < 2 ends the
                 // wait on the second call.
                 auto keepWaiting = [held = Tracked(live), &frames] { return held.holds() && ++frames < 2; };
                 co_await engine::WaitWhile{keepWaiting};
                 ++*passes;
             }
         }},
        {"awaited routine",
         [](int* live, int* passes) -> Routine {
             for (int i = 0; i < 5; ++i) {
                 co_await waitAFrameHolding(Tracked(live));
                 ++*passes;
             }
         }},
        {"handle of a started routine",
         [](int* live, int* passes) -> Routine {
             for (int i = 0; i < 5; ++i) {
                 // Finds the host by name because a lambda that must become a function pointer
                 // cannot capture the fixture.
                 Host* self = GameObject::find("Host")->getComponent<Host>();
                 co_await self->startRoutine(waitAFrameHolding(Tracked(live)));
                 ++*passes;
             }
         }},
        {"timed and frame waits",
         [](int*, int* passes) -> Routine {
             for (int i = 0; i < 5; ++i) {
                 co_await engine::WaitForNextFrame{};
                 co_await engine::WaitForEndOfFrame{};
                 // 0.02 s spans two frames of 1/60 s, so a pass takes about five frames and five
                 // passes fit into the 40 allowed below.
                 co_await engine::WaitSeconds{0.02f};
                 co_await engine::WaitRealSeconds{0.02f};
                 ++*passes;
             }
         }},
    };
    for (const Case& c : cases) {
        engine::World::reset();
        host_ = nullptr;
        int live = 0;
        int passes = 0;
        engine::RoutineHandle handle = host()->startRoutine(c.loop(&live, &passes));
        for (int frame = 0; frame < 40 && handle.isRunning(); ++frame) {
            FrameLoop::runFrames(1);
            ASSERT_GE(live, 0) << c.name << " at frame " << frame;
            // At most two copies live together: the named condition's and the wait's, or the
            // caller's temporary and the one in the awaited routine's frame.
            ASSERT_LE(live, 2) << c.name << " at frame " << frame;
        }
        EXPECT_FALSE(handle.isRunning()) << c.name;
        EXPECT_EQ(passes, 5) << c.name;
        EXPECT_EQ(live, 0) << c.name;
    }
}

// The wait types sort conditions at compile time. A temporary whose captures need destruction is
// refused, and so is a temporary std::function, whatever it holds. The same closure is accepted
// when it is a named object, and a temporary that captures only references or pointers is accepted
// too.
TEST(RoutineConditions, ATemporaryConditionThatOwnsStateIsRefused) {
    int live = 0;
    auto owning = [held = Tracked(&live)] { return held.holds(); };
    auto plain = [&live] { return live == 0; };
    using Owning = decltype(owning);
    using Plain = decltype(plain);
    static_assert(!std::is_constructible_v<engine::WaitUntil, Owning>);
    static_assert(!std::is_constructible_v<engine::WaitWhile, Owning>);
    static_assert(!std::is_constructible_v<engine::WaitUntil, std::function<bool()>>);
    static_assert(std::is_constructible_v<engine::WaitUntil, Owning&>);
    static_assert(std::is_constructible_v<engine::WaitWhile, const Owning&>);
    static_assert(std::is_constructible_v<engine::WaitUntil, Plain>);
    static_assert(std::is_constructible_v<engine::WaitWhile, Plain>);
    EXPECT_TRUE(engine::WaitUntil{owning}.condition());
    EXPECT_FALSE(engine::WaitWhile{plain}.condition == nullptr);
}

TEST_F(Routines, AConditionLetsGoOfItsCapturesWhenItsWaitEnds) {
    auto routine = [](int* live, bool* open, bool* past) -> Routine {
        {
            // The inner block ends this local right after the wait. The routine then goes on
            // forever with its frame alive, so live can reach 0 only if the wait has released its
            // own copy as well.
            auto opened = [held = Tracked(live), open] { return *open; };
            co_await engine::WaitUntil{opened};
        }
        *past = true;
        while (true) co_await engine::WaitForNextFrame{};
    };
    int live = 0;
    bool open = false;
    bool past = false;
    engine::RoutineHandle handle = host()->startRoutine(routine(&live, &open, &past));
    FrameLoop::runFrames(2);
    EXPECT_EQ(live, 2);  // the local and the wait's copy
    open = true;
    FrameLoop::runFrames(1);
    EXPECT_TRUE(past);
    EXPECT_TRUE(handle.isRunning());
    EXPECT_EQ(live, 0);
}

TEST_F(Routines, AConditionThatStopsItsOwnRoutineEndsItAfterItReturns) {
    auto routine = [](engine::RoutineHandle* self, int* live, int* checks, bool* resumed) -> Routine {
        auto stopping = [self, held = Tracked(live), checks] {
            self->stop();
            // Still reading the captures after the stop: they must outlive this call.
            *checks += held.holds() ? 1 : 100;
            return true;
        };
        // The condition returns true, which would normally resume the body, but the stop made
        // inside it takes precedence and resumed stays false.
        co_await engine::WaitUntil{stopping};
        *resumed = true;
    };
    int live = 0;
    int checks = 0;
    bool resumed = false;
    // Declared before the start because the routine takes its address. The condition must first be
    // called after the assignment below; called during startRoutine(), it would stop an empty
    // handle.
    engine::RoutineHandle self;
    self = host()->startRoutine(routine(&self, &live, &checks, &resumed));
    FrameLoop::runFrames(3);
    EXPECT_EQ(checks, 1);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(self.isRunning());
    EXPECT_EQ(live, 0);
}

// Counts frames and flags when its frame is destroyed (the routine was stopped).
struct Sentinel {
    bool* destroyed;
    // Destroying a suspended coroutine frame runs the destructors of its locals, which makes the
    // release visible to the test.
    ~Sentinel() { *destroyed = true; }
};

// The loop has no exit, so only a stop can destroy the sentinel. The first increment happens
// inside startRoutine(), before any frame.
Routine countFrames(int* frames, bool* destroyed) {
    Sentinel sentinel{destroyed};
    while (true) {
        ++*frames;
        co_await engine::WaitForNextFrame{};
    }
}

TEST_F(Routines, StopWithTheirOwnerOnDestroyAndOnDeactivation) {
    struct Case {
        const char* name;
        void (*end)(GameObject&);
    };
    const Case cases[] = {
        {"destroy", [](GameObject& o) { o.destroy(); }},
        {"destroy now", [](GameObject& o) { o.destroyImmediate(); }},
        {"deactivate self", [](GameObject& o) { o.setActive(false); }},
        {"deactivate parent", [](GameObject& o) { o.parent()->setActive(false); }},
        {"component destroyed", [](GameObject& o) { o.getComponent<Host>()->destroy(); }},
    };
    for (const Case& c : cases) {
        engine::World::reset();
        GameObject* parent = GameObject::create("Parent");
        GameObject* object = GameObject::create("Object", parent);
        auto* owner = object->addComponent<Host>();
        int frames = 0;
        bool destroyed = false;
        engine::RoutineHandle handle = owner->startRoutine(countFrames(&frames, &destroyed));
        FrameLoop::runFrames(2);
        c.end(*object);
        // destroy() takes effect at the end of a frame, so one more frame runs before the count is
        // recorded.
        FrameLoop::runFrames(1);
        const int framesAtEnd = frames;
        FrameLoop::runFrames(3);
        EXPECT_TRUE(destroyed) << c.name;
        EXPECT_FALSE(handle.isRunning()) << c.name;
        // One count from the start, two from the frames before the end and at most one from the
        // frame after it: 1 + 2 + 1 = 4.
        EXPECT_LE(framesAtEnd, 4) << c.name;
        EXPECT_EQ(frames, framesAtEnd) << c.name;
    }
}

TEST_F(Routines, RoutineCanStopItselfAndCannotStartOnAnInactiveObject) {
    engine::LogCapture log;
    auto selfStopping = [](engine::RoutineHandle* self, int* steps) -> Routine {
        ++*steps;
        co_await engine::WaitForNextFrame{};
        ++*steps;
        self->stop();
        // steps is 1 after the start and 2 in the first frame; this wait is never resumed after
        // the stop, so the third increment is not reached.
        co_await engine::WaitForNextFrame{};
        ++*steps;
    };
    int steps = 0;
    engine::RoutineHandle self;
    self = host()->startRoutine(selfStopping(&self, &steps));
    FrameLoop::runFrames(3);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(self.isRunning());

    host()->gameObject().setActive(false);
    bool neverRan = false;
    engine::RoutineHandle refused = host()->startRoutine(countFrames(&steps, &neverRan));
    EXPECT_FALSE(refused.isRunning());
    EXPECT_TRUE(log.contains("routine not started"));
}

TEST_F(Routines, AnErrorInsideAnAwaitedRoutineEndsTheWholeChainWithOneErrorLine) {
    engine::LogCapture log;
    auto failing = []() -> Routine {
        co_await engine::WaitForNextFrame{};
        throw std::runtime_error("bad step");
    };
    bool after = false;
    // The exception passes from failing through the co_await into this routine and ends it before
    // the flag is set. Both closures are locals because the captured reference is used while the
    // routine runs.
    auto outer = [&failing](bool* reached) -> Routine {
        co_await failing();
        *reached = true;
    };
    engine::RoutineHandle handle = host()->startRoutine(outer(&after));
    FrameLoop::runFrames(2);
    EXPECT_FALSE(after);
    EXPECT_FALSE(handle.isRunning());
    int errors = 0;
    // Counts the lines that carry the message, so an error logged once by the inner routine and
    // again by the outer one would give 2.
    for (const auto& line : log.lines()) errors += line.find("bad step") != std::string::npos ? 1 : 0;
    EXPECT_EQ(errors, 1);
}

TEST_F(Routines, FrameLoopDrainsTheMainThreadQueueBeforeUpdate) {
    std::vector<std::string> order;
    struct Probe : engine::Component {
        std::vector<std::string>* order = nullptr;
        void update() override { order->push_back("update"); }
    };
    auto* probe = GameObject::create("Probe")->addComponent<Probe>();
    probe->order = &order;
    FrameLoop::runFrames(1);
    // Drops what the warm-up frame recorded, so the comparison covers a single frame.
    order.clear();
    engine::MainThreadQueue::instance().post([&] { order.push_back("posted"); });
    FrameLoop::runFrames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"posted", "update"}));
}

TEST_F(Routines, FixedUpdatesFollowScaledTimeAtTheFixedStep) {
    auto* recorder = GameObject::create("R")->addComponent<engine_test::Recorder>(nullptr, "r");
    Time::setFixedDeltaTime(0.02f);
    FrameLoop::runFrames(60);  // one second: 50 fixed steps
    EXPECT_EQ(recorder->fixedUpdates, 50);
    Time::setTimeScale(0.0f);
    // At time scale 0 no scaled time builds up for fixed steps, yet update still runs each frame:
    // 60 + 60 = 120 updates against 50 fixed ones.
    FrameLoop::runFrames(60);
    EXPECT_EQ(recorder->fixedUpdates, 50);
    EXPECT_EQ(recorder->updates, 120);
    EXPECT_EQ(Time::frameCount(), 120);
}

}  // namespace

namespace {

TEST_F(Routines, AStalledFrameCountsAsAThirdOfASecondForTheDeltasOnly) {
    // The 5 s stall is cut to 1/3 s for both deltas, and time() grows by the cut value. Only
    // realtimeSinceStartup() takes the full 5 s.
    FrameLoop::step(5.0f);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::time(), 1.0f / 3.0f);
    EXPECT_FLOAT_EQ(Time::realtimeSinceStartup(), 5.0f);
    // A negative step gives a delta of 0 but still counts as a frame, which brings frameCount to
    // 2.
    FrameLoop::step(-1.0f);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(Time::frameCount(), 2);
}

}  // namespace

namespace {

TEST_F(Routines, SystemsAndEndOfFrameWorkRunAtTheirPhases) {
    std::vector<std::string> order;
    const FramePhaseList phases = {
        {engine::FramePhase::Input, "input"},   {engine::FramePhase::FixedStep, "fixed"},
        {engine::FramePhase::Update, "update"}, {engine::FramePhase::Late, "late"},
        {engine::FramePhase::Render, "render"}, {engine::FramePhase::EndOfFrame, "end"},
    };
    std::vector<engine::FrameLoop::SystemId> ids;
    // Registered in reverse, so the order seen comes from the phases, not from registration.
    for (auto it = phases.rbegin(); it != phases.rend(); ++it) {
        // The name is copied into the closure because phases hands out only an iterator here,
        // while order is held by reference and must outlive the registration.
        ids.push_back(FrameLoop::addSystem(it->first, [&order, name = it->second] { order.push_back(name); }));
    }
    struct Doomed : engine::Component {
        std::vector<std::string>* order = nullptr;
        void onDestroy() override { order->push_back("destroyed"); }
    };
    auto* doomed = GameObject::create("Doomed")->addComponent<Doomed>();
    doomed->order = &order;
    // Requested before the frame runs, yet onDestroy is expected last, after the work queued for
    // the end of the frame.
    doomed->gameObject().destroy();
    FrameLoop::atEndOfFrame([&] { order.push_back("end work"); });
    // Makes one frame of 1/60 s hold exactly one fixed step. With a step of 0.02 s the first
    // frame, about 0.0167 s, would be too short for any, and "fixed" would be missing.
    Time::setFixedDeltaTime(1.0f / 60.0f);
    FrameLoop::runFrames(1);
    // The systems refer to the local order vector, so they have to be removed before the test
    // returns.
    for (auto id : ids) FrameLoop::removeSystem(id);
    Time::setFixedDeltaTime(0.02f);
    EXPECT_EQ(order, (std::vector<std::string>{"input", "fixed", "update", "late", "render", "end", "end work",
                                               "destroyed"}));
    order.clear();
    // A second frame records nothing: removed systems stay silent, and work given to
    // atEndOfFrame() runs once instead of on each frame.
    FrameLoop::runFrames(1);
    EXPECT_TRUE(order.empty());
}

}  // namespace
