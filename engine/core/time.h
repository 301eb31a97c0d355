#pragma once
// Game time. The frame loop advances it once per frame by the frame's real duration
// (a fixed step in a headless run); scaled values follow the time scale, unscaled ones not.
namespace engine {

class Time {
public:
    static float timeScale();
    // Negative values count as 0.
    static void setTimeScale(float scale);

    static float deltaTime();
    static float unscaledDeltaTime();
    // Scaled seconds since start.
    static float time();
    static double timePrecise();
    static float unscaledTime();
    static float timeSinceLevelLoad();
    static float realtimeSinceStartup();
    static double realtimePrecise();
    static long long frameCount();

    static float fixedDeltaTime();
    static void setFixedDeltaTime(float seconds);
    // Inside fixedUpdate, the scaled time at this step.
    static float fixedTime();

    // At most this many fixed steps run in one frame; a longer frame drops the rest.
    static constexpr int kMaxFixedStepsPerFrame = 8;
    // A frame counts as at most this long for the deltas, so one stall (a dragged window, a
    // breakpoint) does not fling every animation to its end; real time keeps the true value.
    static constexpr float kMaxFrameSeconds = 1.0f / 3.0f;

    // Used by the frame loop.
    static void beginFrame(float realSeconds);
    static void markLevelLoaded();
    // True (and the clock set to that step) while another fixed step is due in this frame.
    static bool nextFixedStep();
    static void reset();
};

}  // namespace engine
