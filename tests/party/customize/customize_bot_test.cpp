// The customisation screen's bot plays it through the pointer and keys to the start screen,
// at either end of its skill, leaving a game the name rules accept and the gold untouched.
#include "party/customize/customize_bot.h"

#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "party/customize/customize.h"
#include "party/customize/name_rules.h"
#include "party/menu/menu_scenes.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/stocks.h"
#include "tests/support/screen_fixture.h"

namespace vorn::test {
namespace {

// The parameter is the bot's skill. The menu scenes are registered as well because the bot's way
// ends in one of them, outside the customisation scene.
class CustomizeBotTest : public ScreenTest, public ::testing::WithParamInterface<float> {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Customize::registerScene();
        MenuScenes::registerAll();
    }
};

TEST_P(CustomizeBotTest, PlaysToTheStartScreenWithNamesTheRulesAccept) {
    const float skill = GetParam();
    const int gold = Stocks::gold();
    load("Customize");
    engine::GameObject* holder = engine::GameObject::create("CustomizeBot");
    // The bot leaves the scene it starts in, so its holder has to survive the load or it would
    // vanish before reporting that it finished.
    holder->dontDestroyOnLoad();
    auto* bot = holder->addComponent<CustomizeBot>(engine::Input::useScript(), skill);
    // Gives up after 3600 frames without failing by itself, so the assertion that follows is what
    // catches a stuck bot.
    engine::FrameLoop::runUntil([bot] { return bot->finished(); }, 60 * 60);
    ASSERT_TRUE(bot->finished());
    frames(3);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "PrepareStart");
    const JsonNode content = ContentsData::json();
    // The rule checks return something that counts as true when they refuse a name, so false means
    // accepted.
    EXPECT_FALSE(NameRules::checkLeaderName(CurrentGame::leaderName(), content)) << CurrentGame::leaderName();
    EXPECT_FALSE(NameRules::checkPartyName(CurrentGame::partyName(), CurrentGame::partyShortName(), content))
        << CurrentGame::partyName() << " / " << CurrentGame::partyShortName();
    EXPECT_TRUE(CurrentGame::leaderTag() == "male" || CurrentGame::leaderTag() == "female");
    EXPECT_EQ(Stocks::gold(), gold) << "the bot buys nothing";
    // Skill 0 must run into at least one refusal and still finish, which also covers recovery from
    // a message; skill 1 must get through without one.
    if (skill < 0.5f) {
        EXPECT_GE(bot->refusals(), 1) << "an unsure player meets the name rules";
    } else {
        EXPECT_EQ(bot->refusals(), 0);
    }
    // Scene loads do not remove this holder, so it is destroyed by hand before the next skill is
    // tried.
    holder->destroy();
}

INSTANTIATE_TEST_SUITE_P(Skills, CustomizeBotTest, ::testing::Values(0.0f, 1.0f));

}  // namespace
}  // namespace vorn::test
