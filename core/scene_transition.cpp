#include "core/scene_transition.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tween/tween_manager.h"

namespace vorn {

void SceneTransition::load(std::string_view sceneName) {
    engine::TweenManager::instance().killAll(false);
    engine::Time::setTimeScale(1.0f);
    engine::SceneManager::load(sceneName);
}

std::string SceneTransition::currentScene() { return engine::SceneManager::activeSceneName(); }

}  // namespace vorn
