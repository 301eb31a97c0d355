/*
 * Keeps one process-wide clock that beginFrame advances and the getters read. For each frame,
 * beginFrame must come first; nextFixedStep is then called until it returns false, because that
 * last call also switches deltaTime back from the fixed step to the frame's delta. Totals are kept
 * as double and narrowed to float only on return, so small deltas are not lost in a long run.
 */
#include "engine/core/time.h"

#include <algorithm>

namespace engine {
namespace {

struct Clock {
    double scale = 1.0;
    double delta = 0.0;
    double unscaledDelta = 0.0;
    double time = 0.0;
    double unscaledTime = 0.0;
    double levelLoadedAt = 0.0;
    long long frame = 0;
    double fixedDelta = 0.02;
    double fixedTime = 0.0;
    double fixedDue = 0.0;
    bool inFixedStep = false;
};

Clock& clock() {
    static Clock state;
    return state;
}

}  // namespace

float Time::timeScale() { return static_cast<float>(clock().scale); }
void Time::setTimeScale(float scale) { clock().scale = std::max(0.0f, scale); }

float Time::deltaTime() {
    const Clock& c = clock();
    return static_cast<float>(c.inFixedStep ? c.fixedDelta : c.delta);
}
float Time::unscaledDeltaTime() { return static_cast<float>(clock().unscaledDelta); }
float Time::time() { return static_cast<float>(clock().time); }
double Time::timePrecise() { return clock().time; }
float Time::unscaledTime() { return static_cast<float>(clock().unscaledTime); }
float Time::timeSinceLevelLoad() { return static_cast<float>(clock().time - clock().levelLoadedAt); }
float Time::realtimeSinceStartup() { return static_cast<float>(clock().unscaledTime); }
double Time::realtimePrecise() { return clock().unscaledTime; }
long long Time::frameCount() { return clock().frame; }
float Time::fixedDeltaTime() { return static_cast<float>(clock().fixedDelta); }
// The floor keeps the step above zero; with a step of 0, nextFixedStep would report a due step
// forever.
void Time::setFixedDeltaTime(float seconds) { clock().fixedDelta = std::max(0.0001f, seconds); }
float Time::fixedTime() { return static_cast<float>(clock().fixedTime); }

void Time::beginFrame(float realSeconds) {
    Clock& c = clock();
    const float real = std::max(0.0f, realSeconds);
    c.unscaledDelta = std::min(real, kMaxFrameSeconds);
    c.delta = c.unscaledDelta * c.scale;
    c.time += c.delta;
    c.unscaledTime += real;
    ++c.frame;
    // Unused time carries over, up to eight steps. With a 0.02 s step the cap is 0.16 s, so a 0.3
    // s frame loses the rest.
    c.fixedDue = std::min(c.fixedDue + c.delta, c.fixedDelta * kMaxFixedStepsPerFrame);
}

bool Time::nextFixedStep() {
    Clock& c = clock();
    // The tolerance keeps a 1/50 s step from slipping a frame through rounding.
    if (c.fixedDue + 1e-9 < c.fixedDelta) {
        c.inFixedStep = false;
        return false;
    }
    // Subtracting one step keeps the remainder: 0.05 s due gives two steps of 0.02 s and leaves
    // 0.01 s for the next frame.
    c.fixedDue -= c.fixedDelta;
    c.fixedTime += c.fixedDelta;
    c.inFixedStep = true;
    return true;
}

void Time::markLevelLoaded() { clock().levelLoadedAt = clock().time; }

void Time::reset() {
    // The fixed step is a setting and survives the reset; the time scale goes back to 1.
    const double fixedDelta = clock().fixedDelta;
    clock() = Clock{};
    clock().fixedDelta = fixedDelta;
}

}  // namespace engine
