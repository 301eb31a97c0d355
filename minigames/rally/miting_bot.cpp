/*
 * Answers the rally's icons one at a time through scripted clicks. The routine waits for an
 * unanswered icon, pauses, picks a button by skill, clicks it and then waits for the answer to
 * register before looking again.
 */
#include "minigames/rally/miting_bot.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/path_input.h"
#include "minigames/rally/miting_manager.h"
#include "minigames/rally/promter_button.h"
#include "minigames/rally/promter_item.h"

namespace vorn {

namespace {

bool hasIconToAnswer() {
    MitingManager* manager = MitingManager::instance.get();
    return manager && manager->promterButtonsState && manager->firstUnanswered();
}

}  // namespace

void MitingBot::start() { startRoutine(play()); }

engine::Routine MitingBot::play() {
    // Skill 1 waits 0.2 s, skill 0.5 waits 0.5 s and skill 0 waits 0.8 s.
    const float hesitation = 0.2f + (1.0f - std::clamp(skill_, 0.0f, 1.0f)) * 0.6f;
    while (true) {
        while (!hasIconToAnswer()) co_await engine::WaitForNextFrame{};
        co_await engine::WaitSeconds{hesitation};
        MitingManager* manager = MitingManager::instance.get();
        PromterItem* item = manager ? manager->firstUnanswered() : nullptr;
        // The icon or the buttons may have changed during the pause, so everything is looked up
        // again.
        if (!manager || !manager->promterButtonsState || !item) continue;
        int target = item->itemId;
        const int buttons = static_cast<int>(manager->selectedSprites.size());
        if (buttons > 1 && !engine::Random::chance(skill_)) {
            // The offset never comes back to the right button: with 4 buttons, target 3 and offset
            // 2 give button 1.
            target = (target + engine::Random::rangeInclusive(1, buttons - 1)) % buttons;
        }
        PromterButton* button = manager->buttonAt(target);
        if (!button) continue;
        engine::Handle<PromterItem> asked(item);
        input_->click(engine::Time::frameCount() + 1, engine::PathInput::screenPoint(button->gameObject()));
        ++presses_;
        // One press per icon: wait until that icon has its answer (or the set is gone).
        while (asked && !asked->isChecked) co_await engine::WaitForNextFrame{};
    }
}

}  // namespace vorn
