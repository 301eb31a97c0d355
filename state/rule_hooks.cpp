/*
 * Forwards each request of the rules to a handler in one function-local table and falls back to a
 * local answer when that handler is empty. The table is replaced as a whole, so a handler left out
 * of the new set is gone rather than kept from the previous one. The current scene is asked of the
 * scene manager directly.
 */
#include "state/rule_hooks.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/scene.h"
#include "state/permanent.h"

namespace vorn {

RuleHooks::Handlers& RuleHooks::handlers() {
    static Handlers installed;
    return installed;
}

void RuleHooks::install(Handlers installed) { handlers() = std::move(installed); }

void RuleHooks::save() {
    if (handlers().save) {
        handlers().save();
        return;
    }
    // No backend to post to, but the player's progress must still reach the store.
    Permanent::saveActiveGameToSlot();
}

void RuleHooks::sendScore(float scoreTotal, const Reply& reply) {
    if (handlers().sendScore) {
        handlers().sendScore(scoreTotal, reply);
        return;
    }
    engine::Log::warning("rules: no backend to send the score to");
    // The reply runs even without a backend, before sendScore returns, so a waiting caller can
    // leave its busy state.
    if (reply) reply(JsonNode());
}

void RuleHooks::loadScene(const std::string& sceneName) {
    if (handlers().loadScene) {
        handlers().loadScene(sceneName);
        return;
    }
    engine::Log::warning("rules: no screen change installed; staying instead of loading " + sceneName);
}

std::string RuleHooks::currentScene() { return engine::SceneManager::activeSceneName(); }

RuleReports* RuleHooks::reports() { return handlers().reports ? handlers().reports() : nullptr; }

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("RuleHooks", [] { RuleHooks::install({}); });
}  // namespace

}  // namespace vorn
