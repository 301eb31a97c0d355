// The road of a new game through the real screens, by taps alone: the main menu, the
// customisation screen, the start screen and a slot; then continuing it from the menu to the
// headquarters.
#include <gtest/gtest.h>

#include "core/startup/vorn_rules.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "hq/building/hq_screen.h"
#include "party/customize/customize.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/party/menu/menu_fixture.h"

namespace vorn::test {
namespace {

// Adds the real customisation and headquarters scenes to those of the base fixture, so a tap that
// leads there changes the active scene.
class NewGameRoadTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        Customize::registerScene();
        HQScreen::registerScene();
    }
    // The second of running time lets a scene change finish before the next path is looked up.
    void tapAndSettle(const std::string& path) {
        tap(path);
        seconds(1.0f);
    }
    static std::string scene() { return engine::SceneManager::activeSceneName(); }
};

TEST_F(NewGameRoadTest, FromTheMenuThroughTheCustomisationToASlotAndBackToTheHeadquarters) {
    load("MainMenu");
    seconds(0.2f);
    tapAndSettle("Canvas/Screen/buttons/newGameButton");
    ASSERT_EQ(scene(), "Customize");
    tapAndSettle("Canvas/Screen/buttons/realLeadersButton");
    tapAndSettle("Canvas/Screen/realLeaderPanel/list/viewport/content/leader_kavo");
    tapAndSettle("Canvas/Screen/buttons/saveStartRealLeaderButton");
    ASSERT_EQ(scene(), "PrepareStart");
    // The screen breaks the name over two lines, while the game itself keeps it with a space, as
    // the last check shows.
    EXPECT_EQ(text("Canvas/Screen/leaderNameText"), "Kâmuran\nVolkar");

    engine::LogCapture log;
    tapAndSettle("Canvas/Screen/startButton");
    // No slot was filled beforehand, so the game lands in the first one.
    EXPECT_EQ(CurrentGame::gameIdDB(), 0);
    const JsonNode saved = slotDocument(0);
    EXPECT_EQ(saved["leaderTag"].str(), "kavo");
    EXPECT_EQ(saved["partyShortName"].str(), "BYP");
    EXPECT_EQ(saved["daysLeft"].i(), ContentsData::json()["commonParams"]["totalDays"].i());
    // Where no Board scene is registered, the attempt to open it shows only in the log.
    if (!engine::SceneRegistry::has("Board")) EXPECT_TRUE(log.contains("no scene named \"Board\""));

    load("MainMenu");
    seconds(0.2f);
    tapAndSettle("Canvas/Screen/buttons/continueButton");
    EXPECT_EQ(scene(), "HQ");
    EXPECT_EQ(CurrentGame::leaderName(), "Kâmuran Volkar");
}

}  // namespace
}  // namespace vorn::test
