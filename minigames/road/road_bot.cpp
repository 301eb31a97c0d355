#include "minigames/road/road_bot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/path_input.h"
#include "minigames/road/bus.h"
#include "minigames/road/other_vehicle.h"
#include "minigames/road/touch_controller.h"
#include "minigames/road/vehicles.h"

namespace vorn {
namespace {

constexpr float kLookAhead = 60.0f;
constexpr float kLookBehind = 8.0f;

Bus* theBus() {
    Vehicles* vehicles = Vehicles::instance.get();
    return vehicles && vehicles->bus ? vehicles->bus.get() : nullptr;
}

}  // namespace

void RoadBot::start() {
    startRoutine(drive());
    startRoutine(race());
}

void RoadBot::onDestroy() {
    if (!input_) return;
    hold(engine::Key::Up, false);
    hold(engine::Key::Down, false);
    hold(engine::Key::Left, false);
    hold(engine::Key::Right, false);
}

void RoadBot::hold(engine::Key key, bool down) {
    bool& held = key == engine::Key::Up ? up_ : key == engine::Key::Down ? down_ : key == engine::Key::Left ? left_ : right_;
    if (held == down) return;
    held = down;
    const long long frame = engine::Time::frameCount() + 1;
    if (down) input_->keyDown(frame, key);
    else input_->keyUp(frame, key);
}

// The room ahead in each lane, from the bus's nose to the nearest tail; a lane whose way
// over is blocked beside the bus is no choice.
float RoadBot::chooseLane() const {
    Bus* bus = theBus();
    Vehicles* vehicles = Vehicles::instance.get();
    if (!bus || !vehicles) return target_;
    const float here = -bus->slide;
    const std::vector<OtherVehicle*> traffic = vehicles->traffic();
    auto nearest = [&](float x, float from, float to) {
        float room = to;
        for (OtherVehicle* v : traffic) {
            if (std::fabs(v->slide - x) > 2.6f) continue;
            const float gap = v->distance + OtherVehicle::kEndDistance - bus->distance;
            if (gap > from && gap < to) room = std::min(room, gap);
        }
        return room;
    };
    float best = target_;
    float bestScore = -1e9f;
    for (int lane = 0; lane < RoadRules::kLaneCount; ++lane) {
        const float x = RoadRules::kLanePositions[lane];
        bool crossing = true;
        for (int other = 0; other < RoadRules::kLaneCount; ++other) {
            const float between = RoadRules::kLanePositions[other];
            const bool onTheWay = (between - here) * (x - between) >= 0 && std::fabs(between - here) > 1.0f;
            if (onTheWay && between != x && nearest(between, -kLookBehind, 18.0f) < 18.0f) crossing = false;
        }
        if (!crossing) continue;
        const float room = nearest(x, -kLookBehind, kLookAhead) - kLookBehind;
        const float score = room - std::fabs(x - here) * 1.5f;
        if (score > bestScore) {
            bestScore = score;
            best = x;
        }
    }
    return best;
}

float RoadBot::roomAhead() const {
    Bus* bus = theBus();
    Vehicles* vehicles = Vehicles::instance.get();
    if (!bus || !vehicles) return kLookAhead;
    const float here = -bus->slide;
    float room = kLookAhead;
    for (OtherVehicle* v : vehicles->traffic()) {
        if (std::fabs(v->slide - here) > 2.6f) continue;
        const float gap = v->distance + OtherVehicle::kEndDistance - bus->distance;
        if (gap > 0) room = std::min(room, gap);
    }
    return room;
}

engine::Routine RoadBot::drive() {
    const float skill = std::clamp(skill_, 0.0f, 1.0f);
    const float look = 0.05f + (1.0f - skill) * 0.7f;
    float nextLook = 0;
    while (true) {
        co_await engine::WaitForNextFrame{};
        Bus* bus = theBus();
        if (!bus || bus->playState != Bus::kPlay || (bus->controller && bus->controller->stopped())) {
            hold(engine::Key::Left, false);
            hold(engine::Key::Right, false);
            continue;
        }
        // A careful driver brakes when its lane is closing and no other lane is open.
        const bool closing = skill > 0.5f && roomAhead() < 24.0f;
        hold(engine::Key::Up, !closing);
        hold(engine::Key::Down, closing);
        if (engine::Time::time() >= nextLook) {
            nextLook = engine::Time::time() + look;
            // A careless driver often keeps the lane it is in, whatever is ahead.
            if (engine::Random::chance(skill)) target_ = chooseLane();
        }
        const float error = target_ - -bus->slide;
        hold(engine::Key::Right, error > 0.4f);
        hold(engine::Key::Left, error < -0.4f);
    }
}

engine::Routine RoadBot::race() {
    const int every = skill_ >= 0.9f ? 2 : skill_ >= 0.5f ? 4 : 8;
    while (true) {
        co_await engine::WaitForNextFrame{};
        TouchController* controller = TouchController::instance.get();
        if (!controller || !controller->m_taptapMode) continue;
        engine::GameObject* button = controller->taptapPanel ? controller->taptapPanel->findChild("taptapButton") : nullptr;
        if (!button) continue;
        input_->click(engine::Time::frameCount() + 1, engine::PathInput::screenPoint(*button));
        ++taps_;
        for (int i = 0; i < every; ++i) co_await engine::WaitForNextFrame{};
    }
}

}  // namespace vorn
