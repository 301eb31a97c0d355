/*
 * Runs started routines, each held in a shared entry that owns the root coroutine frame. Starting
 * one runs it to its first wait; after that the update pass and the end-of-frame pass look at the
 * innermost awaited routine and resume it when its wait is over. Code inside a routine may start
 * or stop others, so finished entries stay in the list, with an empty root, until no pass is
 * running. A stop aimed at a routine that is executing is only noted, and carried out once control
 * returns to the scheduler.
 */
#include "engine/core/routine_scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Kept outside the scheduler object so a promise can ask, while recording a wait, whether the pass
// is under way.
bool endOfFramePass = false;

// A finished wait is always checked in a later frame than the one it began in.
constexpr double kTimeTolerance = 1e-7;

// If A awaits B and B awaits C, this returns C: only the deepest frame holds the wait that decides
// when the chain goes on.
Routine::CoHandle innermost(Routine::CoHandle routine) {
    while (routine.promise().wait == Routine::WaitKind::Child && routine.promise().child) {
        routine = routine.promise().child;
    }
    return routine;
}

std::string describe(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return e.what();
    } catch (...) {
        return "unknown error";
    }
}

std::string ownerName(const RoutineEntry& entry) {
    Component* owner = entry.owner.get();
    return owner ? owner->gameObject().name() : std::string("(gone)");
}

}  // namespace

RoutineEntry::~RoutineEntry() {
    if (root) root.destroy();
}

bool RoutineScheduler::inEndOfFramePass() { return endOfFramePass; }

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    auto entry = std::make_shared<RoutineEntry>();
    entry->root = routine.release();
    // An empty Routine is never listed, and its handle reads as not running.
    if (!entry->root) return {};
    entry->owner = Handle<Component>(&owner);
    entry->ownerKey = &owner;
    // Listed before its first run, so code inside the routine that stops its owner's routines
    // finds this entry as well.
    entries_.push_back(entry);
    RoutineHandle handle(entry);
    resume(*entry);
    return handle;
}

void RoutineScheduler::resume(RoutineEntry& entry) {
    if (!entry.root || entry.running) return;
    Routine::CoHandle leaf = innermost(entry.root);
    leaf.promise().wait = Routine::WaitKind::None;
    // Releases whatever the finished condition captured before the routine's own code continues.
    leaf.promise().condition = nullptr;
    entry.running = true;
    // If the leaf ends, its parent continues within this same call and destroys it, so leaf must
    // not be used afterwards; only the root is looked at below.
    leaf.resume();
    entry.running = false;
    if (entry.stopRequested) {
        finish(entry);
        return;
    }
    if (entry.root.done()) {
        // A child's exception is rethrown in its parent, so only one that no routine in the chain
        // caught arrives here. It must be logged before finish destroys the promise that holds it.
        if (entry.root.promise().failure) {
            Log::error("routine on '" + ownerName(entry) + "' stopped by an error: " +
                       describe(entry.root.promise().failure));
        }
        finish(entry);
    }
}

void RoutineScheduler::finish(RoutineEntry& entry) {
    if (!entry.root) return;
    // The root is cleared before the frame is destroyed, so destructors inside it see the entry as
    // finished and a nested finish returns at once.
    Routine::CoHandle root = std::exchange(entry.root, {});
    root.destroy();
}

void RoutineScheduler::stop(RoutineEntry& entry) {
    // A coroutine frame must not be destroyed while it is executing, so the stop waits until the
    // routine next suspends or ends.
    if (entry.running) {
        entry.stopRequested = true;
        return;
    }
    finish(entry);
}

void RoutineScheduler::stopOwnedBy(const std::unordered_set<const Component*>& owners) {
    if (owners.empty()) return;
    // Stopping runs destructors inside the routines, which may start or stop others.
    const auto snapshot = entries_;
    for (const auto& entry : snapshot) {
        // ownerKey is only compared as an address, never dereferenced. The finished check is
        // repeated per entry because stopping one routine may have ended another.
        if (!entry->finished() && owners.count(entry->ownerKey)) stop(*entry);
    }
}

void RoutineScheduler::runUpdatePass() {
    ++passDepth_;
    const long long frame = Time::frameCount();
    // Routines started during the pass lie beyond this count; they have already run to their first
    // wait.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        // The shared_ptr is copied because a routine started below may reallocate entries_, and
        // the entry has to outlive its own resume.
        const std::shared_ptr<RoutineEntry> entry = entries_[i];
        if (entry->finished() || entry->running) continue;
        Component* owner = entry->owner.get();
        // A routine whose owner is gone or inactive is destroyed, not paused, so reactivating the
        // object does not bring it back.
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            finish(*entry);
            continue;
        }
        Routine::promise_type& wait = innermost(entry->root).promise();
        // A wait begun in this frame is left for a later one, so a routine looping on
        // WaitForNextFrame advances one step per frame.
        if (frame <= wait.waitFrame) continue;
        bool ready = false;
        switch (wait.wait) {
            case Routine::WaitKind::None:
            case Routine::WaitKind::NextFrame:
                ready = true;
                break;
            case Routine::WaitKind::ScaledTime:
                // The tolerance absorbs rounding: a deadline of 0.5 is met at 0.49999995, since
                // adding 1e-7 passes it.
                ready = Time::timePrecise() + kTimeTolerance >= wait.resumeAt;
                break;
            case Routine::WaitKind::RealTime:
                ready = Time::realtimePrecise() + kTimeTolerance >= wait.resumeAt;
                break;
            case Routine::WaitKind::Condition:
                // Marked running so a condition that stops its own routine defers the stop
                // instead of destroying the frame that holds the condition mid-call.
                entry->running = true;
                try {
                    ready = !wait.condition || wait.condition();
                } catch (const std::exception& e) {
                    entry->running = false;
                    Log::error("routine on '" + ownerName(*entry) + "' stopped by an error in its wait: " + e.what());
                    finish(*entry);
                    continue;
                }
                entry->running = false;
                if (entry->stopRequested) {
                    finish(*entry);
                    continue;
                }
                break;
            // End-of-frame waits are left to the other pass.
            case Routine::WaitKind::EndOfFrame:
            case Routine::WaitKind::Child:
                break;
        }
        if (ready && !entry->finished()) resume(*entry);
    }
    --passDepth_;
    sweep();
}

void RoutineScheduler::runEndOfFramePass() {
    ++passDepth_;
    endOfFramePass = true;
    const long long frame = Time::frameCount();
    const size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        const std::shared_ptr<RoutineEntry> entry = entries_[i];
        if (entry->finished() || entry->running) continue;
        Component* owner = entry->owner.get();
        if (!owner || !owner->gameObject().activeInHierarchy()) {
            finish(*entry);
            continue;
        }
        Routine::promise_type& wait = innermost(entry->root).promise();
        // A routine that waits for the end of the frame again during this pass stores the current
        // frame, so it is not resumed twice.
        if (wait.wait == Routine::WaitKind::EndOfFrame && frame > wait.waitFrame) resume(*entry);
    }
    endOfFramePass = false;
    --passDepth_;
    sweep();
}

void RoutineScheduler::sweep() {
    // An outer pass is still indexing entries_, so only the outermost one may erase. Entries
    // finished outside a pass stay until the next one ends.
    if (passDepth_ > 0) return;
    std::erase_if(entries_, [](const std::shared_ptr<RoutineEntry>& e) { return e->finished(); });
}

void RoutineScheduler::clear() {
    // The list is moved out first, so destructors that start routines while frames are destroyed
    // cannot invalidate this loop.
    const auto snapshot = std::move(entries_);
    entries_.clear();
    for (const auto& entry : snapshot) {
        entry->running = false;
        finish(*entry);
    }
}

int RoutineScheduler::runningCount() const {
    // Entries that are finished but not yet swept, or only asked to stop, are not counted.
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [](const auto& e) { return !e->finished() && !e->stopRequested; }));
}

}  // namespace engine
