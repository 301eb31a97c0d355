#pragma once
// One frame of the engine, in this order:
//   1. time advances; input systems read their source
//   2. the main-thread queue is drained (network completions and the like)
//   3. start for components that have not started yet
//   4. fixed steps: fixedUpdate on components, then fixed-step systems (physics), as many
//      steps as the scaled time allows
//   5. update on every enabled component of an active object
//   6. routines waiting for the next frame, seconds or a condition resume;
//      update systems run (tweens)
//   7. lateUpdate, then late systems (UI layout), then render systems
//   8. routines waiting for the end of the frame, end-of-frame systems and work, then
//      deferred destroys and at last a requested scene load
// A headless run calls `step` with a fixed frame time, so a test replays exactly.
#include <functional>

namespace engine {

enum class FramePhase { Input, FixedStep, Update, Late, Render, EndOfFrame };

class FrameLoop {
public:
    using SystemId = int;

    static void step(float realSeconds);
    // Steps `frames` frames of 1 / targetFrameRate seconds each.
    static void runFrames(int frames);
    // Steps frames until `done` returns true (checked after each frame), at most `maxFrames`.
    // Returns whether `done` became true.
    static bool runUntil(const std::function<bool()>& done, int maxFrames);

    static int targetFrameRate();
    static void setTargetFrameRate(int framesPerSecond);
    static float headlessFrameTime() { return 1.0f / static_cast<float>(targetFrameRate()); }

    // Systems are module-level: they live for the process and survive World::reset.
    static SystemId addSystem(FramePhase phase, std::function<void()> system);
    static void removeSystem(SystemId id);
    // Runs once at the end of this frame (after end-of-frame routines).
    static void atEndOfFrame(std::function<void()> work);
    // True while a frame is being stepped.
    static bool inFrame();
};

}  // namespace engine
