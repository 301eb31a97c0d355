#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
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
    // Puts a bot of that skill on the screen to build a room of `kind`; the rooms of that kind
    // once it did, or after `limit` seconds.
    int buildWithBot(float skill, const char* kind, float limit) {
        auto* bot = engine::GameObject::create("bot")->addComponent<HqBot>(*script_, skill);
        bot->setGoal(HqBot::Goal::BuildRoom);
        bot->setRoomKind(kind);
        for (float played = 0; played < limit && CurrentGame::getRoomCount(kind) == 0; played += 0.25f) seconds(0.25f);
        return CurrentGame::getRoomCount(kind);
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
    EXPECT_EQ(buildWithBot(0.7f, "yardimci", 10), 1);
}

// A new game's first visit opens on the start cut-scene, the camera gliding down from far above
// the roof, where the street front still hides the rooms; the bot is on the screen from its
// first frame, as the whole-game bot puts it there.
TEST_F(HqBotTest, ItBuildsTheRoomOnTheFirstVisitAfterTheStartCutScene) {
    CurrentGame::setBudget(500);
    HQ::showStartCutScene = false;
    engine::Time::setTimeScale(1.0f);
    load("HQ");
    EXPECT_EQ(buildWithBot(0.7f, "hukuk", 15), 1);
}

// Wherever a player left the view, the bot first brings a free slot into it, as a player
// would: nearer with the wheel while the street front hides the rooms, a drag when the
// building's free slots are out of the picture.
TEST_F(HqBotTest, ItBringsAFreeSlotIntoViewBeforeTappingIt) {
    const struct {
        const char* view;
        engine::Vector3 rig;
        float distance;
    } cases[] = {
        {"far out, the front closed", {0, 12, 0}, -95.0f},
        {"up at the roof, the free slots below the picture", {16, 50, 0}, -30.0f},
    };
    for (const auto& c : cases) {
        newGame();
        CurrentGame::setBudget(500);
        loadHq();
        camera().transform().setLocalPosition(c.rig);
        camera().cam->transform().setLocalPosition({0, 0, c.distance});
        frames(2);
        EXPECT_EQ(buildWithBot(1.0f, "saha", 20), 1) << c.view;
    }
}

}  // namespace
}  // namespace vorn::test
