#include "minigames/board/board_bot.h"

#include <algorithm>
#include <map>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "minigames/board/board.h"

namespace vorn {
namespace {

// Where a standing member is clicked: his chest.
constexpr float kChestHeight = 1.1f;

}  // namespace

void BoardBot::start() { startRoutine(play()); }

engine::Routine BoardBot::play() {
    const float skill = std::clamp(skill_, 0.0f, 1.0f);
    // A standing member is judged when noticed: tapped, or left alone. One left alone is
    // looked at again after a while, since an opponent who keeps standing keeps costing.
    std::map<const Muhalif*, float> judgedAt;
    const float lookAgain = 1.0f + (1.0f - skill) * 2.0f;
    while (true) {
        co_await engine::WaitSeconds{0.15f + (1.0f - skill) * 0.85f};
        Board* board = Board::instance.get();
        if (!board || board->isGameEnd) {
            judgedAt.clear();
            continue;
        }
        const float now = engine::Time::time();
        for (const auto& handle : board->allMembers()) {
            Muhalif* member = handle.get();
            if (!member) continue;
            if (!member->canBeHammered()) {
                judgedAt.erase(member);
                continue;
            }
            const auto seen = judgedAt.find(member);
            if (seen != judgedAt.end() && now - seen->second < lookAgain) continue;
            judgedAt[member] = now;
            const bool tap = member->isSupporter ? engine::Random::chance((1.0f - skill) * 0.3f)
                                                 : engine::Random::chance(0.35f + 0.65f * skill);
            if (!tap) continue;
            click(*member);
            ++(member->isSupporter ? supportersTapped_ : opponentsTapped_);
            break;
        }
    }
}

void BoardBot::click(Muhalif& member) {
    Board* board = Board::instance.get();
    engine::Camera* camera = board ? board->mainCamera.get() : nullptr;
    if (!camera) return;
    const engine::Vector3 chest = member.transform().position() + engine::Vector3{0, kChestHeight, 0};
    const engine::Vector3 screen = camera->worldToScreenPoint(chest);
    input_->click(engine::Time::frameCount() + 1, {screen.x, screen.y});
}

}  // namespace vorn
