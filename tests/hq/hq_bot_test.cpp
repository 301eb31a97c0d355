#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "hq/building/hq_bot.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "hq/building/room_hq.h"
#include "tests/hq/hq_fixture.h"

namespace vorn::test {
namespace {

class HqBotTest : public HqTest {
protected:
    void SetUp() override {
        HqTest::SetUp();
        engine::SceneRegistry::add("Map", [] { engine::GameObject::create("MapProbe"); });
        engine::SceneRegistry::add("Law", [] { engine::GameObject::create("LawProbe"); });
        newGame();
    }
    // Lets a bot of that skill play until the screen changes, at most `limit` seconds.
    float play(float skill, float limit) {
        loadHq();
        engine::GameObject* host = engine::GameObject::create("bot");
        host->addComponent<HqBot>(*script_, skill);
        float played = 0;
        while (engine::SceneManager::activeSceneName() == "HQ" && played < limit) {
            seconds(0.25f);
            played += 0.25f;
        }
        return played;
    }
};

TEST_F(HqBotTest, ASurePlayerGoesStraightToTheMap) {
    const float took = play(1.0f, 10);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Map");
    EXPECT_LT(took, 2.0f);
}

TEST_F(HqBotTest, AnUnsurePlayerLooksAtTheFinancesFirstAndTakesLonger) {
    const float took = play(0.0f, 30);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Map");
    EXPECT_GT(took, 4.0f);
}

TEST_F(HqBotTest, WithALegalOfficeItHoldsALaw) {
    CurrentGame::HQ()["floors"][1]["slots"][2]["prefab"] = "hukuk";
    play(1.0f, 10);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Law");
    EXPECT_EQ(Calendar::lastLawDay(), Calendar::daysLeft());
}

TEST_F(HqBotTest, ItBuildsTheRoomItIsAskedForThroughTheBuilding) {
    CurrentGame::setBudget(500);
    loadHq();
    auto* bot = engine::GameObject::create("bot")->addComponent<HqBot>(*script_, 1.0f);
    bot->setGoal(HqBot::Goal::BuildRoom);
    bot->setRoomKind("yardimci");
    for (int i = 0; i < 40 && CurrentGame::getRoomCount("yardimci") == 0; ++i) seconds(0.25f);
    EXPECT_EQ(CurrentGame::getRoomCount("yardimci"), 1);
    EXPECT_EQ(CurrentGame::budget(), 300);
    EXPECT_EQ(CurrentGame::vicePresident()["id"].str(), "vice_1");
    seconds(2.0f);
    EXPECT_EQ(bot->nextTap(), "");
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "HQ");
}

TEST_F(HqBotTest, ItBuildsTheRoomWhileTheCameraStillGlidesIn) {
    CurrentGame::setBudget(500);
    openHq();
    auto* bot = engine::GameObject::create("bot")->addComponent<HqBot>(*script_, 0.7f);
    bot->setGoal(HqBot::Goal::BuildRoom);
    bot->setRoomKind("yardimci");
    for (int i = 0; i < 40 && CurrentGame::getRoomCount("yardimci") == 0; ++i) seconds(0.25f);
    EXPECT_EQ(CurrentGame::getRoomCount("yardimci"), 1);
}

}  // namespace
}  // namespace vorn::test
