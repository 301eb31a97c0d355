/*
 * Hands a press to the rally manager and shows the outcome as a background colour and a floating
 * label. The manager is looked up at each use, so a press without one does nothing.
 */
#include "minigames/rally/promter_button.h"

#include "engine/core/game_object.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "minigames/rally/miting_manager.h"
#include "minigames/rally/miting_rules.h"
#include "ui/theme.h"

namespace vorn {

void PromterButton::onClick() {
    if (MitingManager::instance) MitingManager::instance->answer(*this);
}

void PromterButton::showBackground(int index) {
    // The index must be one of the three constants, as it goes straight into the array.
    if (background) background->setColor(bgrSprites[static_cast<size_t>(index)]);
}

void PromterButton::setSprite(bool right) { startRoutine(feedback(right)); }

engine::Routine PromterButton::feedback(bool right) {
    showBackground(right ? kRight : kWrong);
    co_await engine::WaitSeconds{0.5f};
    showBackground(kNormal);
    if (MitingManager::instance) MitingManager::instance->endSetWhenAnswered();
}

void PromterButton::showLoss(float percent) {
    engine::GameObject* row = gameObject().parent();
    engine::GameObject* above = row ? row->parent() : nullptr;
    if (!above) return;
    engine::GameObject* label =
        engine::UiFactory::text(gameObject(), "lossText", percentLabel(percent), Theme::FontSize::large, Theme::danger);
    // The label must not catch presses meant for what lies beneath it.
    label->getComponent<engine::Text>()->raycastTarget = false;
    label->setParent(above, false);
    label->setSiblingIndex(0);
    // It rises from above its button: the row stands at the bottom left of the screen node.
    const engine::Vector2 rowAt = engine::UiFactory::rect(*row).anchoredPosition();
    const engine::Vector2 buttonAt = engine::UiFactory::rect(gameObject()).anchoredPosition();
    const float top = engine::UiFactory::rect(*row).sizeDelta().y;
    // With the row at (40, 30) and 100 high, a button at x 200 puts the label at (240, 150).
    engine::UiFactory::rect(*label).place({0, 0}, {220, 60}, {rowAt.x + buttonAt.x, rowAt.y + top + 20});
    engine::Tweens::fade(*label, 0, 1).setDelay(0.5f);
    // The handle guards against a label destroyed before its two-second rise ends.
    engine::Handle<engine::GameObject> rising(label);
    engine::Tweens::anchoredMoveY(*label, 300, 2).onComplete([rising] {
        if (rising) rising->destroy();
    });
}

}  // namespace vorn
