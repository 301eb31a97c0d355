/*
 * Drives the engine one frame at a time, alternating World passes with the systems registered for
 * each phase. All state sits in one LoopState shared by the static methods. Systems stay
 * registered from frame to frame, while end-of-frame work is used up once. Exceptions derived from
 * std::exception are logged for each system or work item, so the ones after it still run.
 */
#include "engine/core/frame_loop.h"

#include <algorithm>
#include <exception>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {
namespace {

struct System {
    FrameLoop::SystemId id;
    FramePhase phase;
    std::function<void()> run;
};

struct LoopState {
    std::vector<System> systems;
    std::vector<std::function<void()>> endOfFrameWork;
    FrameLoop::SystemId nextId = 1;
    int targetFrameRate = 60;
    bool inFrame = false;
};

LoopState& loop() {
    static LoopState state;
    return state;
}

void runSystems(FramePhase phase) {
    auto& systems = loop().systems;
    // By index and re-checked: a system may add or remove systems while it runs.
    for (size_t i = 0; i < systems.size(); ++i) {
        if (systems[i].phase != phase) continue;
        // Runs a copy, because a system that adds or removes systems can move or destroy the
        // stored function while it is executing.
        const auto run = systems[i].run;
        try {
            run();
        } catch (const std::exception& e) {
            Log::error(std::string("frame system failed: ") + e.what());
        }
    }
}

// Clears the flag even when an exception leaves the frame; otherwise every later step would be
// refused as nested.
struct FrameGuard {
    FrameGuard() { loop().inFrame = true; }
    ~FrameGuard() { loop().inFrame = false; }
};

}  // namespace

void FrameLoop::step(float realSeconds) {
    if (loop().inFrame) {
        Log::error("FrameLoop::step called from inside a frame; ignored");
        return;
    }
    FrameGuard guard;
    World& world = World::current();

    Time::beginFrame(realSeconds);
    runSystems(FramePhase::Input);
    MainThreadQueue::instance().drain();

    world.runStarts();
    // May run zero or several times in a frame, depending on how much scaled time Time has to hand
    // out.
    while (Time::nextFixedStep()) {
        world.runFixedUpdate();
        runSystems(FramePhase::FixedStep);
    }
    world.runUpdate();
    world.routines().runUpdatePass();
    runSystems(FramePhase::Update);
    world.runLateUpdate();
    runSystems(FramePhase::Late);
    runSystems(FramePhase::Render);

    world.routines().runEndOfFramePass();
    runSystems(FramePhase::EndOfFrame);
    // Takes the list out first, so work queued by an item lands in the emptied list and waits for
    // the next frame instead of disturbing this loop.
    auto work = std::move(loop().endOfFrameWork);
    loop().endOfFrameWork.clear();
    for (auto& item : work) {
        try {
            item();
        } catch (const std::exception& e) {
            Log::error(std::string("end-of-frame work failed: ") + e.what());
        }
    }
    // Comes last, so the routines, systems and work above still see objects whose destruction was
    // requested this frame.
    world.runEndOfFrame();
}

void FrameLoop::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) step(headlessFrameTime());
}

bool FrameLoop::runUntil(const std::function<bool()>& done, int maxFrames) {
    // The condition is not tested before the first step, and with maxFrames at 0 it is not called
    // at all.
    for (int i = 0; i < maxFrames; ++i) {
        step(headlessFrameTime());
        if (done()) return true;
    }
    return false;
}

int FrameLoop::targetFrameRate() { return loop().targetFrameRate; }

// At least 1, because headlessFrameTime divides by it: a request for 0 gives frames of one second.
void FrameLoop::setTargetFrameRate(int framesPerSecond) { loop().targetFrameRate = std::max(1, framesPerSecond); }

FrameLoop::SystemId FrameLoop::addSystem(FramePhase phase, std::function<void()> system) {
    const SystemId id = loop().nextId++;
    loop().systems.push_back({id, phase, std::move(system)});
    return id;
}

void FrameLoop::removeSystem(SystemId id) {
    std::erase_if(loop().systems, [id](const System& s) { return s.id == id; });
}

void FrameLoop::atEndOfFrame(std::function<void()> work) { loop().endOfFrameWork.push_back(std::move(work)); }

bool FrameLoop::inFrame() { return loop().inFrame; }

}  // namespace engine
