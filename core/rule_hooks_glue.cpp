/*
 * Fills one handler set with captureless lambdas that forward to the database client, scene
 * transition and analytics, then installs it whole; reports asks for the current analytics at each
 * call, so a later replacement is seen.
 */
#include "core/rule_hooks_glue.h"

#include "core/analytics_utils.h"
#include "core/db_manager.h"
#include "core/scene_transition.h"
#include "state/rule_hooks.h"

namespace vorn {

void RuleHooksGlue::install() {
    RuleHooks::Handlers handlers;
    handlers.save = [] { DBManager::saveData(); };
    handlers.sendScore = [](float scoreTotal, RuleHooks::Reply reply) { DBManager::sendScore(scoreTotal, std::move(reply)); };
    handlers.loadScene = [](const std::string& sceneName) { SceneTransition::load(sceneName); };
    handlers.reports = []() -> RuleReports* { return AnalyticsUtils::current(); };
    RuleHooks::install(std::move(handlers));
}

}  // namespace vorn
