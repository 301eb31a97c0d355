#include "core/scene_transition.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/tween/tween_manager.h"

namespace vorn {

bool SceneTransition::load(std::string_view sceneName) {
    // A refused load must not freeze the screen the player stays on.
    if (!engine::SceneRegistry::has(sceneName)) {
        engine::Log::error("screen change refused, no scene named \"" + std::string(sceneName) + "\"");
        return false;
    }
    engine::TweenManager::instance().killAll(false);
    engine::Time::setTimeScale(1.0f);
    return engine::SceneManager::load(sceneName);
}

std::string SceneTransition::currentScene() { return engine::SceneManager::activeSceneName(); }

}  // namespace vorn
