/*
 * Plays the fight by clicking and pressing at the screen positions of the real buttons. One
 * endless routine takes a single action per pass, in a fixed order of urgency: duck from an
 * incoming kicker, strike a deputy in reach, else tap the law text. After a reaction delay it asks
 * again whether the fight is on, as it may have ended meanwhile.
 */
#include "minigames/law/law_bot.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/ui/path_input.h"
#include "minigames/law/council.h"
#include "minigames/law/deputy.h"

namespace vorn {

namespace {

// The node names in these paths must match those given in law_screen.cpp.
constexpr const char* kLawText = "Canvas/Screen/lawPromterHolder/lawPromterContainer";
constexpr const char* kDuck = "Canvas/Screen/duckButton";
// Indexed by Deputy::side, so left has to stay first.
constexpr const char* kButtons[] = {"Canvas/Screen/leftButton", "Canvas/Screen/rightButton"};

bool fighting() {
    Council* council = Council::instance.get();
    return council && !council->isGameEnd && council->leaderAnim;
}

// The side of the nearest deputy about to strike, or −1.
int threat() {
    Council* council = Council::instance.get();
    int side = -1;
    // Starting at the kick range shuts out deputies further off; from there the largest z wins, so
    // 4.1 beats 3.2.
    float nearest = Council::kKickRange;
    for (const auto& deputy : council->deputies) {
        if (deputy && deputy->z() > nearest) {
            nearest = deputy->z();
            side = deputy->side;
        }
    }
    return side;
}

// The side of a flying kicker not yet within the fighter's reach, or −1: ducking meets him.
int kickerComing() {
    for (const auto& deputy : Council::instance->deputies) {
        if (deputy && deputy->isKicker && deputy->z() >= 2.0f && deputy->z() <= Council::kKickRange) return deputy->side;
    }
    return -1;
}

}  // namespace

// Skill 1 reacts in 0.1 s, skill 0 in 0.8 s.
float LawBot::reactionTime() const { return 0.1f + (1.0f - std::clamp(skill_, 0.0f, 1.0f)) * 0.7f; }

void LawBot::start() { startRoutine(play()); }

void LawBot::click(const char* path) {
    engine::GameObject& object = engine::PathInput::find(path);
    input_->click(engine::Time::frameCount() + 1, engine::PathInput::screenPoint(object));
}

engine::Routine LawBot::play() {
    const float tapGap = 0.08f + (1.0f - std::clamp(skill_, 0.0f, 1.0f)) * 0.4f;
    while (true) {
        while (!fighting()) co_await engine::WaitForNextFrame{};
        if (kickerComing() >= 0) {
            co_await engine::WaitSeconds{reactionTime()};
            if (!fighting()) continue;
            const engine::Vector2 duck = engine::PathInput::screenPoint(engine::PathInput::find(kDuck));
            input_->press(engine::Time::frameCount() + 1, duck);
            ++ducks_;
            co_await engine::WaitSeconds{0.7f};
            // Sent even if the fight ended during the hold, so the button is not left pressed.
            input_->release(engine::Time::frameCount() + 1, duck);
            co_await engine::WaitSeconds{0.1f};
            continue;
        }
        const int side = threat();
        Council* council = Council::instance.get();
        if (side >= 0 && (council->canLeaderPunch || council->isCombine)) {
            co_await engine::WaitSeconds{reactionTime()};
            if (!fighting()) continue;
            // The council is fetched and its flags are read again, since both may have changed
            // during the delay.
            council = Council::instance.get();
            if (council->canLeaderPunch || council->isCombine) {
                click(kButtons[side]);
                ++strikes_;
            }
            co_await engine::WaitSeconds{0.1f};
            continue;
        }
        if (!Council::instance->isPromterDown()) {
            click(kLawText);
            ++taps_;
        }
        co_await engine::WaitSeconds{tapGap};
    }
}

}  // namespace vorn
