#include "minigames/road/road_bot.h"

#include <algorithm>
#include <cmath>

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

// Half lengths of the bus's and the traffic's hulls, and the lateral distance at which the
// bus and a car touch side by side (a turned bus sweeps a little wider).
constexpr float kBusHalfLength = 5.4f;
constexpr float kCarHalfLength = 2.3f;
constexpr float kRivalHalfLength = 5.5f;
constexpr float kTouchWidth = 2.5f;
// Lateral road units a second the steering moves at full lock; the body follows over about
// the time it takes to drive this far.
constexpr float kSteerRate = 15.0f;
constexpr float kBodyLag = 10.0f;
constexpr float kNever = 1e6f;

Vehicles* theVehicles() { return Vehicles::instance.get(); }

Bus* theBus() {
    Vehicles* vehicles = theVehicles();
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

float RoadBot::bodyLateral() const {
    Bus* bus = theBus();
    Vehicles* vehicles = theVehicles();
    if (!bus || !vehicles) return target_;
    const engine::Vector3 off = bus->gameObject().transform().position() - vehicles->roadPosition(bus->distance);
    return engine::Vector3::dot(off, vehicles->roadRight(bus->distance));
}

std::vector<RoadBot::Seen> RoadBot::look(float judgement) const {
    std::vector<Seen> seen;
    const float skill = std::clamp(skill_, 0.0f, 1.0f);
    Bus* bus = theBus();
    Vehicles* vehicles = theVehicles();
    if (!bus || !vehicles) return seen;
    for (OtherVehicle* v : vehicles->traffic()) {
        const float ahead = v->distance + OtherVehicle::kEndDistance - bus->distance;
        // A careful driver keeps a car's length or so between the bumpers.
        const float reach = kBusHalfLength + (v->isRivalBus ? kRivalHalfLength : kCarHalfLength) + 1.0f + 3.0f * skill;
        seen.push_back({v->slide, ahead > reach ? reach + (ahead - reach) * judgement : ahead, v->accident ? 0.0f : v->speed, reach});
    }
    return seen;
}

float RoadBot::shutAt(const std::vector<Seen>& seen, float x, float from, float speed) const {
    float first = kNever;
    for (const Seen& s : seen) {
        if (std::fabs(s.slide - x) >= kTouchWidth) continue;
        const float closing = speed - s.speed;  // how fast the gap between the centres shrinks
        float enter = -kNever, leave = kNever;
        if (std::fabs(closing) < 1e-3f) {
            if (std::fabs(s.ahead) > s.reach) continue;
        } else {
            const float t1 = (s.ahead - s.reach) / closing;
            const float t2 = (s.ahead + s.reach) / closing;
            enter = std::min(t1, t2);
            leave = std::max(t1, t2);
        }
        if (leave < from) continue;
        first = std::min(first, std::max(enter, from));
    }
    return first;
}

float RoadBot::crossSeconds(float here, float x) const {
    return std::fabs(x - here) / kSteerRate + kBodyLag / std::max(speed_, 15.0f);
}

bool RoadBot::canCross(const std::vector<Seen>& seen, float here, float x, float from) const {
    const float margin = 0.1f + 0.3f * std::clamp(skill_, 0.0f, 1.0f);
    for (float lane : RoadRules::kLanePositions) {
        const bool onTheWay = (lane - here) * (x - lane) >= 0 && std::fabs(lane - here) > 1.0f;
        if (!onTheWay) continue;
        if (lane != x && !mindsTheWay_) continue;
        const float through = from + crossSeconds(here, lane) + (lane == x ? margin : 0.3f);
        if (shutAt(seen, lane, from, speed_) < through) return false;
    }
    return true;
}

RoadBot::Plan RoadBot::plan(const std::vector<Seen>& seen, float here) const {
    const float skill = std::clamp(skill_, 0.0f, 1.0f);
    const float horizon = 1.5f + 3.0f * skill;
    // A good driver also asks where it goes when the lane it picks shuts.
    const bool thinkAhead = skill >= 0.5f;
    Plan best{target_, -1};
    float bestScore = -kNever;
    for (float a : RoadRules::kLanePositions) {
        if (!canCross(seen, here, a, 0)) continue;
        const float arrive = std::fabs(a - here) > 1.0f ? crossSeconds(here, a) : 0.0f;
        // Safety at the speed the bus has; the worth of a lane at the speed it could make there.
        const float shut = shutAt(seen, a, arrive, speed_);
        const float far = shutAt(seen, a, arrive, cruise_);
        const float open = std::min(far, horizon);
        // Where the bus can go once this lane shuts: a lane with a way on beats a dead end.
        float onwards = open;
        if (thinkAhead && far < horizon) {
            for (float b : RoadRules::kLanePositions) {
                if (b == a) continue;
                const float leave = std::max(arrive, far - crossSeconds(a, b) - 0.3f);
                if (!canCross(seen, a, b, leave)) continue;
                onwards = std::max(onwards, std::min(shutAt(seen, b, leave + crossSeconds(a, b), cruise_), horizon));
            }
        }
        // Staying put is worth a little: weaving for nothing costs as much as it wins.
        const float score = open + 0.3f * onwards - 0.05f * std::fabs(a - here) +
                            (std::fabs(a - target_) < 0.5f ? 0.2f : 0.0f);
        if (score > bestScore) {
            bestScore = score;
            best = {a, std::min(shut, horizon)};
        }
    }
    return best;
}

engine::Routine RoadBot::drive() {
    const float skill = std::clamp(skill_, 0.0f, 1.0f);
    // Attention falls off faster than the skill: a middling driver already misses a good deal.
    const float sharp = std::pow(skill, 2.5f);
    const float lookEvery = 0.05f + (1.0f - sharp) * 0.35f;
    const float deadband = 0.3f + (1.0f - skill) * 0.3f;
    // A careful driver brakes when no way stays open this long; a careless one only at the last.
    const float brakeAt = 0.5f + 0.7f * skill;
    float nextLook = 0;
    bool braking = false;
    while (true) {
        co_await engine::WaitForNextFrame{};
        Bus* bus = theBus();
        if (!bus || bus->playState != Bus::kPlay || (bus->controller && bus->controller->stopped())) {
            hold(engine::Key::Left, false);
            hold(engine::Key::Right, false);
            continue;
        }
        speed_ = bus->speed;
        cruise_ = std::max(bus->law.maxSpeed, bus->speed);
        // A careless driver thinks it is already where it steers to.
        const float here = skill >= 0.35f ? bodyLateral() : -bus->slide;
        if (engine::Time::time() >= nextLook) {
            nextLook = engine::Time::time() + lookEvery;
            // ... and believes in gaps that are not there.
            const float judgement = 1.0f + (1.0f - sharp) * engine::Random::range(-0.2f, 0.5f);
            // ... and often looks only where it is going, not at the lanes it cuts across.
            mindsTheWay_ = engine::Random::chance(2.0f * sharp);
            if (engine::Random::chance(0.7f + 0.3f * sharp)) {
                const Plan chosen = plan(look(judgement), here);
                target_ = chosen.lane;
                braking = chosen.seconds < brakeAt;
            }
        }
        hold(engine::Key::Up, !braking);
        hold(engine::Key::Down, braking);
        const float error = target_ - -bus->slide;
        hold(engine::Key::Right, error > deadband);
        hold(engine::Key::Left, error < -deadband);
    }
}

engine::Routine RoadBot::race() {
    // From about four taps a second to ten, as a player's thumb goes.
    const float skill = std::clamp(skill_, 0.0f, 1.0f);
    const int every = static_cast<int>(std::lround(60.0f / (4.0f + 6.0f * skill)));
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
