/*
 * Takes on at most one question per update: it scans the controller's bubbles, picks a button and
 * queues a tap through the scripted input, so the answer arrives as a press on the button itself.
 * The frame gate and the handled list keep it from tapping twice for one bubble.
 */
#include "minigames/tv/tv_bot.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/path_input.h"
#include "minigames/tv/tv.h"
#include "minigames/tv/tv_item.h"

namespace vorn {

bool TvBot::handled(const TVitem* item) const {
    return std::any_of(handled_.begin(), handled_.end(), [item](const auto& h) { return h.get() == item; });
}

void TvBot::update() {
    TV* tv = TV::instance.get();
    if (!tv || !tv->isRunning() || !tv->answersRoot || engine::Time::frameCount() < nextPressFrame_) return;
    std::erase_if(handled_, [](const auto& h) { return !h; });
    // Skill 1 waits 0.25 s after a bubble is born, skill 0.5 waits 0.85 s and skill 0 waits 1.45
    // s.
    const float reaction = 0.25f + (1.0f - std::clamp(skill_, 0.0f, 1.0f)) * 1.2f;
    const float now = engine::Time::timeSinceLevelLoad();
    for (const auto& item : tv->allItems) {
        if (!item || !item->live() || handled(item.get()) || now - item->bornAt < reaction) continue;
        int target = item->selectedItemId;
        const int buttons = static_cast<int>(tv->selectedSprites.size());
        if (buttons > 1 && !engine::Random::chance(skill_)) {
            // An offset of 1 to buttons - 1 can't come back to the right icon: with 6 buttons, 4 +
            // 3 gives 1.
            target = (target + engine::Random::rangeInclusive(1, buttons - 1)) % buttons;
        }
        engine::GameObject* button = tv->answersRoot->findChild("answerButton" + std::to_string(target));
        if (!button) return;
        handled_.push_back(item);
        input_->click(engine::Time::frameCount() + 1, engine::PathInput::screenPoint(*button));
        ++presses_;
        // A press and its release take two frames; the next waits for them.
        nextPressFrame_ = engine::Time::frameCount() + 3;
        return;
    }
}

}  // namespace vorn
