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
    auto& rect = engine::UiFactory::rect(*label);
    label->getComponent<engine::Text>()->raycastTarget = false;
    label->setParent(above, true);
    label->setSiblingIndex(0);
    rect.place({0.5f, 0}, {220, 60}, {rect.anchoredPosition().x, 150});
    engine::Tweens::fade(*label, 0, 1).setDelay(0.5f);
    engine::Handle<engine::GameObject> rising(label);
    engine::Tweens::anchoredMoveY(*label, 300, 2).onComplete([rising] {
        if (rising) rising->destroy();
    });
}

}  // namespace vorn
