/*
 * Implements the coroutine side of routines: what a co_await records and how control passes
 * between a parent and the routine it awaits. The await_transform overloads write the kind of
 * wait, its starting frame and any deadline or condition into the promise, where the scheduler
 * reads them to decide when to resume. Awaiting another Routine moves its frame into the parent's
 * promise and jumps straight into it. When that child ends, FinalAwaiter jumps back and
 * await_resume destroys it.
 */
#include "engine/core/routine.h"

#include <type_traits>
#include <utility>

#include "engine/core/routine_scheduler.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

// The waits left as aggregates are safe from the double destruction only while they own nothing.
static_assert(std::is_trivially_destructible_v<WaitForNextFrame> &&
              std::is_trivially_destructible_v<WaitForEndOfFrame> &&
              std::is_trivially_destructible_v<WaitSeconds> && std::is_trivially_destructible_v<WaitRealSeconds> &&
              std::is_trivially_destructible_v<Routine::ChildAwaiter>);

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.release();
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// Destroying a frame destroys the child it is waiting on, and so on down the chain, so dropping
// the root frees every nested routine.
Routine::promise_type::~promise_type() {
    if (child) child.destroy();
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(CoHandle finishing) noexcept {
    std::coroutine_handle<> parent = finishing.promise().continuation;
    // A root routine has no continuation; the no-op coroutine then returns control to whoever
    // called resume.
    return parent ? parent : std::noop_coroutine();
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(CoHandle parentHandle) noexcept {
    parent = parentHandle;
    promise_type& p = parent.promise();
    // Ownership moves from the awaiter to the parent's promise, so the child is still freed if the
    // parent is destroyed during the wait.
    p.child = std::exchange(child, {});
    p.wait = WaitKind::Child;
    p.child.promise().continuation = parent;
    return p.child;
}

void Routine::ChildAwaiter::await_resume() {
    // An empty parent means await_suspend did not run, because the awaited Routine held no
    // coroutine.
    if (!parent) return;
    promise_type& p = parent.promise();
    CoHandle finished = std::exchange(p.child, {});
    p.wait = WaitKind::None;
    // The exception pointer is copied out first because it lives in the frame destroyed on the
    // next line.
    std::exception_ptr failure = finished.promise().failure;
    finished.destroy();
    if (failure) std::rethrow_exception(failure);
}

std::suspend_always Routine::promise_type::await_transform(WaitForNextFrame) {
    wait = WaitKind::NextFrame;
    waitFrame = Time::frameCount();
    return {};
}

// A wait begun during update in frame 10 stores 9, so that frame's own pass can resume it. One
// begun inside the pass stores 10 and resumes in frame 11.
std::suspend_always Routine::promise_type::await_transform(WaitForEndOfFrame) {
    wait = WaitKind::EndOfFrame;
    // Waiting from inside the end-of-frame pass means the end of the next frame.
    waitFrame = RoutineScheduler::inEndOfFramePass() ? Time::frameCount() : Time::frameCount() - 1;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitSeconds w) {
    wait = WaitKind::ScaledTime;
    waitFrame = Time::frameCount();
    // The deadline is absolute. Even a wait of zero seconds lasts until a later frame, because the
    // scheduler also compares waitFrame.
    resumeAt = Time::timePrecise() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitRealSeconds w) {
    wait = WaitKind::RealTime;
    waitFrame = Time::frameCount();
    resumeAt = Time::realtimePrecise() + w.seconds;
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitUntil w) {
    wait = WaitKind::Condition;
    waitFrame = Time::frameCount();
    condition = std::move(w.condition);
    return {};
}

std::suspend_always Routine::promise_type::await_transform(WaitWhile w) {
    wait = WaitKind::Condition;
    waitFrame = Time::frameCount();
    // Inverted so the scheduler handles one kind of condition; an empty callable ends the wait.
    condition = [keepWaiting = std::move(w.condition)] { return !keepWaiting || !keepWaiting(); };
    return {};
}

std::suspend_always Routine::promise_type::await_transform(const RoutineHandle& other) {
    wait = WaitKind::Condition;
    waitFrame = Time::frameCount();
    condition = [other] { return !other.isRunning(); };
    return {};
}

Routine::ChildAwaiter Routine::promise_type::await_transform(Routine childRoutine) {
    return ChildAwaiter{childRoutine.release(), {}};
}

bool RoutineHandle::isRunning() const {
    const auto entry = entry_.lock();
    // A finished entry can outlive its coroutine until the next sweep, and a requested stop
    // already counts as stopped.
    return entry && !entry->finished() && !entry->stopRequested;
}

void RoutineHandle::stop() const {
    if (const auto entry = entry_.lock()) World::current().routines().stop(*entry);
}

}  // namespace engine
