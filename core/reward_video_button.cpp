/*
 * Keeps a button disabled until a rewarded video is ready, polling once per real second in a
 * routine that each restart stops and begins anew.
 */
#include "core/reward_video_button.h"

#include "core/ads_manager.h"
#include "engine/core/game_object.h"

namespace vorn {

void RewardVideoButton::awake() {
    selfButton = getComponent<engine::Button>();
    if (selfButton) selfButton->interactable = false;
}

void RewardVideoButton::onEnable() { restart(); }

void RewardVideoButton::restart() {
    checkRewardedRoutine.stop();
    // restartAll also reaches inactive objects, whose awake may not have run yet.
    if (!selfButton) selfButton = getComponent<engine::Button>();
    if (selfButton) selfButton->interactable = false;
    // An inactive object starts no wait; onEnable restarts it later.
    if (gameObject().activeInHierarchy()) checkRewardedRoutine = startRoutine(checkRewarded());
}

engine::Routine RewardVideoButton::checkRewarded() {
    co_await engine::WaitForEndOfFrame{};
    while (!AdsManager::isRewardedReady()) co_await engine::WaitRealSeconds{1.0f};
    if (selfButton) selfButton->interactable = true;
}

void RewardVideoButton::restartAll() {
    engine::GameObject* canvas = engine::GameObject::find("Canvas", true);
    if (!canvas) return;
    for (RewardVideoButton* button : canvas->getComponentsInChildren<RewardVideoButton>(true)) button->restart();
}

}  // namespace vorn
