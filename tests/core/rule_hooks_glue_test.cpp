/*
 * Installs the glue and checks that the rule hooks then reach the game's own code: a scene load
 * goes through the scene transition, and reports come from the current analytics component. Two
 * empty scenes, added after a full registry reset, are the places to go between.
 */
#include "core/rule_hooks_glue.h"

#include <gtest/gtest.h>

#include "core/analytics_utils.h"
#include "engine/core/frame_loop.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "state/rule_hooks.h"

namespace {

class RuleHooksGlueTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetRegistry::resetAll();
        engine::SceneRegistry::add("HQ", [] {});
        engine::SceneRegistry::add("Board", [] {});
        engine::SceneManager::loadNow("HQ");
    }
    void TearDown() override {
        engine::SceneRegistry::remove("HQ");
        engine::SceneRegistry::remove("Board");
        engine::ResetRegistry::resetAll();
    }
};

TEST_F(RuleHooksGlueTest, ScreenChangesGoThroughTheTransitionAndReportsToTheAnalyticsComponent) {
    vorn::RuleHooksGlue::install();
    // A stopped clock shows which route was taken: the transition puts the scale back to 1, while
    // a bare load would leave it at 0.
    engine::Time::setTimeScale(0.0f);
    vorn::RuleHooks::loadScene("Board");
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the scene transition ran, not a bare load";
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(vorn::RuleHooks::currentScene(), "Board");

    EXPECT_EQ(vorn::RuleHooks::reports(), nullptr) << "no analytics component yet";
    vorn::AnalyticsUtils analytics;
    vorn::AnalyticsUtils::setCurrent(&analytics);
    EXPECT_EQ(vorn::RuleHooks::reports(), &analytics);
}

}  // namespace
