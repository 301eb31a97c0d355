#pragma once
// Keeps the running routines and resumes them at their points of the frame. Owned by the
// world; game code starts and stops routines through Component and RoutineHandle.
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace engine {

class Component;

struct RoutineEntry {
    Routine::CoHandle root;
    Handle<Component> owner;
    const Component* ownerKey = nullptr;
    bool running = false;
    bool stopRequested = false;

    RoutineEntry() = default;
    RoutineEntry(const RoutineEntry&) = delete;
    RoutineEntry& operator=(const RoutineEntry&) = delete;
    ~RoutineEntry();
    bool finished() const { return !root; }
};

class RoutineScheduler {
public:
    RoutineHandle start(Component& owner, Routine routine);
    void stop(RoutineEntry& entry);
    void stopOwnedBy(const std::unordered_set<const Component*>& owners);
    void runUpdatePass();
    void runEndOfFramePass();
    void clear();
    int runningCount() const;
    // True during the end-of-frame pass: waits begun then belong to the next frame.
    static bool inEndOfFramePass();

private:
    void resume(RoutineEntry& entry);
    void finish(RoutineEntry& entry);
    void sweep();

    std::vector<std::shared_ptr<RoutineEntry>> entries_;
    int passDepth_ = 0;
};

}  // namespace engine
