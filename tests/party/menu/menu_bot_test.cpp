// The menu bot plays the way into a game by taps: continue or a new game on the menu, a
// slot on the start screen, the tutorial first when it is unsure.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "party/menu/how_to_play.h"
#include "party/menu/menu_bot.h"
#include "state/current_game.h"
#include "state/save_slots.h"
#include "tests/party/menu/menu_fixture.h"

namespace vorn::test {
namespace {

class MenuBotTest : public MenuTest {};

TEST_F(MenuBotTest, OnTheMenuItContinuesTheRunningGameOrStartsANewOne) {
    storeGame(0, "Birinci");
    CurrentGame::setGameIdDB(0);
    load("MainMenu");
    engine::LogCapture log;
    MenuBot::attach(1.0f);
    seconds(3);
    EXPECT_TRUE(log.contains("no scene named \"HQ\"")) << "the running game was not continued";

    SaveSlots::remove(0);
    load("MainMenu");
    log.clear();
    MenuBot::attach(1.0f);
    seconds(3);
    EXPECT_TRUE(log.contains("no scene named \"Customize\"")) << "no new game was started";
}

TEST_F(MenuBotTest, OnTheStartScreenItTakesASlotAndMakesRoomWhenAllAreTaken) {
    customised("Bot Lider");
    load("PrepareStart");
    MenuBot::attach(1.0f);
    seconds(3);
    EXPECT_EQ(CurrentGame::gameIdDB(), 0);
    EXPECT_EQ(slotDocument(0)["leaderName"].str(), "Bot Lider");

    for (int slot = 0; slot < 5; ++slot) storeGame(slot, "Eski");
    customised("İkinci Bot");
    load("PrepareStart");
    MenuBot::attach(1.0f);
    seconds(5);
    EXPECT_EQ(CurrentGame::gameIdDB(), 0);
    EXPECT_EQ(slotDocument(0)["leaderName"].str(), "İkinci Bot");
}

TEST_F(MenuBotTest, AnUnsureBotReadsTheTutorialFirst) {
    load("MainMenu");
    engine::LogCapture log;
    MenuBot::attach(0.0f);
    seconds(4);
    ASSERT_TRUE(exists("Canvas/HowToPlay"));
    seconds(20);
    EXPECT_FALSE(exists("Canvas/HowToPlay"));
    EXPECT_TRUE(log.contains("no scene named \"Customize\""));
}

}  // namespace
}  // namespace vorn::test
