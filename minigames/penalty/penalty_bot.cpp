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

bool ready() {
    Penalty* penalty = Penalty::instance.get();
    return penalty && penalty->isReady() && penalty->canShoot && penalty->shooterPanel &&
           penalty->shooterPanel->activeSelf() && penalty->directionTween.isActive();
}

}  // namespace

void PenaltyBot::start() { startRoutine(play()); }

engine::Routine PenaltyBot::play() {
    const float miss = 1.0f - std::clamp(skill_, 0.0f, 1.0f);
    while (true) {
        while (!ready()) co_await engine::WaitForNextFrame{};
        const float side = engine::Random::chance(0.5f) ? 1.0f : -1.0f;
        const float aim = side * kAimX + engine::Random::range(-1.0f, 1.0f) * miss * 250.0f;
        const float power = kPowerHeight + engine::Random::range(-1.0f, 1.0f) * miss * 150.0f;
        while (ready() && std::abs(Penalty::instance->markerX() - aim) > 12.0f) co_await engine::WaitForNextFrame{};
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
