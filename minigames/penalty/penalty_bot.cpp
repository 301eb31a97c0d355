#include "minigames/penalty/penalty_bot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/path_input.h"
#include "minigames/penalty/penalty.h"

namespace vorn {

namespace {

constexpr const char* kGoalArea = "Canvas/Screen/goalArea";
// An aim this close to the row's end is still met as the marker slows to turn.
constexpr float kRowMargin = 15;

bool ready() {
    Penalty* penalty = Penalty::instance.get();
    return penalty && penalty->isReady() && penalty->canShoot && penalty->shooterPanel &&
           penalty->shooterPanel->activeSelf() && penalty->directionTween.isActive();
}

}  // namespace

void PenaltyBot::start() { startRoutine(play()); }

// The marker can move further in a frame than any window around the aim, so the bot presses
// on the frame before the marker reaches or passes it; the press lands on the next frame.
engine::Routine PenaltyBot::waitForAim(float aim) {
    const float deadline = engine::Time::time() + kMaxAimSweeps * Penalty::instance->levelJson.direction;
    float last = Penalty::instance->markerX();
    while (ready() && engine::Time::time() < deadline) {
        const float x = Penalty::instance->markerX();
        const float next = x + (x - last);
        last = x;
        if ((x - aim) * (next - aim) <= 0) co_return;
        co_await engine::WaitForNextFrame{};
    }
}

engine::Routine PenaltyBot::play() {
    const float miss = 1.0f - std::clamp(skill_, 0.0f, 1.0f);
    while (true) {
        while (!ready()) co_await engine::WaitForNextFrame{};
        const float reach = Penalty::instance->directionMaxPosX - kRowMargin;
        const float side = engine::Random::chance(0.5f) ? 1.0f : -1.0f;
        const float aim = std::clamp(side * kAimX + engine::Random::range(-1.0f, 1.0f) * miss * kAimSpread, -reach, reach);
        const float power = kPowerHeight + engine::Random::range(-1.0f, 1.0f) * miss * kPowerSpread;
        co_await waitForAim(aim);
        if (!ready()) continue;
        const engine::Vector2 point = engine::PathInput::screenPoint(engine::PathInput::find(kGoalArea));
        input_->press(engine::Time::frameCount() + 1, point);
        co_await engine::WaitForNextFrame{};
        co_await engine::WaitForNextFrame{};
        while (Penalty::instance && Penalty::instance->canShoot && Penalty::instance->powerHeight() < power) {
            co_await engine::WaitForNextFrame{};
        }
        input_->release(engine::Time::frameCount() + 1, point);
        ++kicks_;
        co_await engine::WaitForNextFrame{};
        co_await engine::WaitForNextFrame{};
        while (Penalty::instance && !Penalty::instance->canShoot) co_await engine::WaitForNextFrame{};
    }
}

}  // namespace vorn
