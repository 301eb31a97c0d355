#include "minigames/board/board_bot.h"

#include <algorithm>
#include <map>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "minigames/board/board.h"

namespace vorn {
namespace {

// Where a standing member is clicked: the first of these heights not hidden by another
// member standing in front of him (chest, shoulders, head, belly); a wide click goes over
// his head.
constexpr float kAimHeights[] = {1.1f, 1.45f, 1.75f, 0.7f};
constexpr float kOverHead = 2.4f;
constexpr float kRayRange = 1000.0f;
// How often the hall is glanced over.
constexpr float kGlanceSeconds = 0.1f;
// The gavel lands 0.4 s after the tap; one still standing after that was missed.
constexpr float kSwingSeconds = 0.4f;

// The odds of each slip at skill 0; none at skill 1. Tuned so that the meeting's result rises
// steadily with the skill: a careless bot still silences most opponents, a sure one nearly all
// before they speak.
constexpr float kSlowestExtraReaction = 1.3f;
constexpr float kOpponentOverlooked = 0.35f;
constexpr float kSupporterHit = 0.2f;
constexpr float kWideClick = 0.3f;
constexpr float kLookAgainExtra = 1.0f;

}  // namespace

void BoardBot::start() { startRoutine(play()); }

float BoardBot::reactionSeconds(float skill) const {
    return 0.25f + (1.0f - skill) * engine::Random::range(0.0f, kSlowestExtraReaction);
}

engine::Routine BoardBot::play() {
    const float skill = std::clamp(skill_, 0.0f, 1.0f);
    const float slip = 1.0f - skill;
    // When each standing member is next acted on (noticed, looked at again, or clicked again),
    // and how often he has been looked at.
    struct Watch {
        float at = 0.0f;
        int looks = 0;
    };
    std::map<const Muhalif*, Watch> dueAt;
    while (true) {
        co_await engine::WaitSeconds{kGlanceSeconds};
        Board* board = Board::instance.get();
        if (!board || board->isGameEnd) {
            dueAt.clear();
            continue;
        }
        const float now = engine::Time::time();
        bool clicked = false;
        for (const auto& handle : board->allMembers()) {
            Muhalif* member = handle.get();
            if (!member) continue;
            if (!member->canBeHammered()) {
                dueAt.erase(member);
                continue;
            }
            const auto due = dueAt.find(member);
            if (due == dueAt.end()) {
                dueAt[member] = {now + reactionSeconds(skill)};
                continue;
            }
            if (clicked || now < due->second.at) continue;
            // One member is taken for the other only at first sight: a second look at him
            // sees him cheer or protest.
            const bool firstSight = due->second.looks++ == 0;
            const float odds = slip * (member->isSupporter ? kSupporterHit : kOpponentOverlooked);
            const bool takenForOpponent = member->isSupporter == (firstSight && engine::Random::chance(odds));
            if (!takenForOpponent) {
                due->second.at = now + 0.6f + slip * kLookAgainExtra;
                continue;
            }
            if (!click(*member, engine::Random::chance(slip * kWideClick))) {
                // Hidden behind another member for now.
                due->second.at = now + kGlanceSeconds;
                continue;
            }
            ++(member->isSupporter ? supportersTapped_ : opponentsTapped_);
            due->second.at = now + kSwingSeconds + reactionSeconds(skill);
            // One click a glance: the pointer is one hand.
            clicked = true;
        }
    }
}

bool BoardBot::click(Muhalif& member, bool wide) {
    Board* board = Board::instance.get();
    engine::Camera* camera = board ? board->mainCamera.get() : nullptr;
    if (!camera) return false;
    const engine::Vector3 feet = member.transform().position();
    const auto clickAt = [&](float height) {
        const engine::Vector3 screen = camera->worldToScreenPoint(feet + engine::Vector3{0, height, 0});
        input_->click(engine::Time::frameCount() + 1, {screen.x, screen.y});
    };
    if (wide) {
        clickAt(kOverHead);
        return true;
    }
    for (float height : kAimHeights) {
        const engine::Vector3 screen = camera->worldToScreenPoint(feet + engine::Vector3{0, height, 0});
        const engine::Ray ray = camera->screenPointToRay({screen.x, screen.y});
        const auto hit = engine::Physics::raycast(ray.origin, ray.direction, kRayRange, board->groundLayerMask);
        if (hit && hit->gameObject.get() == &member.gameObject()) {
            clickAt(height);
            return true;
        }
    }
    return false;
}

}  // namespace vorn
