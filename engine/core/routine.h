#pragma once
// Routines: C++20 coroutines that a component starts and that pause on waits.
//
//   engine::Routine blink(Handle<GameObject> lamp) {
//       while (true) {
//           co_await engine::WaitSeconds{0.5f};
//           if (lamp) lamp->setActive(!lamp->activeSelf());
//       }
//   }
//   component->startRoutine(blink(lamp));
//
// A routine runs until its first wait as soon as it is started. Scaled waits stand still
// while the time scale is 0; real-time waits go on. `co_await` on another `Routine` runs it
// to its end first; on a `RoutineHandle` waits until that routine stops. A routine stops
// with its owner: when the component is destroyed or its object leaves the active hierarchy.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace engine {

struct WaitForNextFrame {};
// Resumes after the frame's late update and rendering.
struct WaitForEndOfFrame {};
// Scaled game time.
struct WaitSeconds {
    float seconds = 0.0f;
};
// Real time: unaffected by the time scale.
struct WaitRealSeconds {
    float seconds = 0.0f;
};
// GCC 12 destroys the temporaries of a co_await operand twice. The conditions below are
// therefore built by a constructor rather than as aggregates, and refuse a temporary callable
// that owns anything: write such a lambda into a local first, then co_await on the local.
// A temporary condition may capture only pointers, references and plain values.
template <class Condition>
constexpr bool safeConditionArgument() {
    return std::is_lvalue_reference_v<Condition> || std::is_trivially_destructible_v<std::decay_t<Condition>>;
}

// Checked once per frame, after update; dropped, with what it captured, once the wait ends.
struct WaitUntil {
    template <class Condition>
        requires(safeConditionArgument<Condition>())
    explicit WaitUntil(Condition&& until) : condition(std::forward<Condition>(until)) {}
    std::function<bool()> condition;
};
struct WaitWhile {
    template <class Condition>
        requires(safeConditionArgument<Condition>())
    explicit WaitWhile(Condition&& keepWaiting) : condition(std::forward<Condition>(keepWaiting)) {}
    std::function<bool()> condition;
};

class RoutineHandle;
struct RoutineEntry;

class Routine {
public:
    struct promise_type;
    using CoHandle = std::coroutine_handle<promise_type>;

    enum class WaitKind { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Condition, Child };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(CoHandle finishing) noexcept;
        void await_resume() const noexcept {}
    };

    struct ChildAwaiter {
        CoHandle child;
        CoHandle parent;
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(CoHandle parent) noexcept;
        void await_resume();
    };

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double resumeAt = 0.0;
        // The frame during which the wait began; most waits resume only in a later pass.
        long long waitFrame = 0;
        std::function<bool()> condition;  // resume when it returns true
        CoHandle child;                   // the awaited routine, owned here
        std::coroutine_handle<> continuation;
        std::exception_ptr failure;

        promise_type() = default;
        promise_type(const promise_type&) = delete;
        ~promise_type();

        Routine get_return_object() noexcept { return Routine(CoHandle::from_promise(*this)); }
        std::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }

        std::suspend_always await_transform(WaitForNextFrame);
        std::suspend_always await_transform(WaitForEndOfFrame);
        std::suspend_always await_transform(WaitSeconds wait);
        std::suspend_always await_transform(WaitRealSeconds wait);
        std::suspend_always await_transform(WaitUntil wait);
        std::suspend_always await_transform(WaitWhile wait);
        std::suspend_always await_transform(const RoutineHandle& other);
        ChildAwaiter await_transform(Routine child);
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(other.release()) {}
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    bool valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine frame to the caller, who must destroy it.
    CoHandle release() noexcept {
        CoHandle h = handle_;
        handle_ = {};
        return h;
    }

private:
    explicit Routine(CoHandle handle) : handle_(handle) {}
    CoHandle handle_;
};

// Names one started routine; reads as not running once it ended or was stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    bool isRunning() const;
    // Stops the routine (safe from inside it: it then ends at its next wait).
    void stop() const;
    explicit operator bool() const { return isRunning(); }

private:
    friend class RoutineScheduler;
    explicit RoutineHandle(std::weak_ptr<RoutineEntry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<RoutineEntry> entry_;
};

}  // namespace engine
