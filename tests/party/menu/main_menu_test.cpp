// The main menu and the new-game start by taps: the road to a new game, continuing and
// loading, the choice of a slot to overwrite and the broken slots.
#include <gtest/gtest.h>

#include "base/secured_player_prefs.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "party/logo/custom_texture_generator.h"
#include "party/menu/main_menu.h"
#include "party/menu/prepare_start.h"
#include "state/board_request.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/save_slots.h"
#include "tests/party/menu/menu_fixture.h"

namespace vorn::test {
namespace {

// Paths of the buttons tapped again and again. The two kAsk buttons belong to the message dialog,
// so they exist only while a question or notice is open.
constexpr const char* kNewGame = "Canvas/Screen/buttons/newGameButton";
constexpr const char* kContinue = "Canvas/Screen/buttons/continueButton";
constexpr const char* kLoadGame = "Canvas/Screen/buttons/loadGameButton";
constexpr const char* kStart = "Canvas/Screen/startButton";
constexpr const char* kAskOk = "Canvas/MessageDialog/insideBgr/buttons/okButton";
constexpr const char* kAskCancel = "Canvas/MessageDialog/insideBgr/buttons/cancelButton";
constexpr const char* kLoadOk = "Canvas/LoadGameDialog/insideBgr/buttons/okButton";

class MainMenuTest : public MenuTest {
protected:
    // The frames let the wait panel go before a test taps anything. The assertion ends only this
    // helper, so the test itself carries on after a failure.
    void openMenu() {
        load("MainMenu");
        frames(6);
        ASSERT_FALSE(exists("Canvas/Screen/waitPanel")) << "the menu is still covered";
    }
    // Looks the button up without a null check, so the menu has to be open already.
    static bool continueUsable() {
        return engine::GameObject::find(kContinue)->getComponent<engine::Button>()->interactable;
    }
    static int totalDays() { return ContentsData::json()["commonParams"]["totalDays"].i(); }
};

TEST_F(MainMenuTest, NewGameRoadTakesTheLowestFreeSlotWithTheDaysOfANewGame) {
    // Slots 0 and 2 are taken, which leaves a gap at 1. The new game has to fill the gap and not
    // go behind the last save to 3.
    storeGame(0, "Birinci");
    storeGame(2, "Üçüncü");
    openMenu();
    // Customize, Board and HQ are not registered in these tests. Trying to open one leaves a log
    // line and the current scene in place, and that line is what proves where a tap leads.
    engine::LogCapture log;
    tap(kNewGame);
    EXPECT_FALSE(exists("Canvas/MessageDialog")) << "no game runs, so nothing is asked";
    EXPECT_TRUE(log.contains("no scene named \"Customize\""));
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "MainMenu");

    customised("Ayşe Deniz Yıldız");
    // A leftover value that differs from a new game's, so the check on the saved days shows that
    // starting resets them to the full term.
    CurrentGame::json()["daysLeft"] = 7;
    load("PrepareStart");
    // The start screen puts each word of the name on its own line.
    EXPECT_EQ(text("Canvas/Screen/leaderNameText"), "Ayşe\nDeniz\nYıldız");
    log.clear();
    tap(kStart);
    EXPECT_EQ(CurrentGame::gameIdDB(), 1);
    const JsonNode saved = slotDocument(1);
    ASSERT_TRUE(saved.exists());
    EXPECT_EQ(saved["leaderName"].str(), "Ayşe Deniz Yıldız");
    EXPECT_EQ(saved["daysLeft"].i(), totalDays());
    EXPECT_EQ(slotDocument(0)["leaderName"].str(), "Birinci");
    EXPECT_EQ(slotDocument(2)["leaderName"].str(), "Üçüncü");
    EXPECT_TRUE(BoardRequest::forPolitics) << "the first board must choose the politics";
    EXPECT_TRUE(log.contains("no scene named \"Board\""));
    // The screen is still there because Board could not open. With slots 0 to 2 now filled,
    // another save would go to slot 3, so that one has to be empty.
    tap(kStart);
    EXPECT_EQ(SaveSlots::read(3).state, SaveSlots::State::Empty) << "a second tap saved the game again";
}

TEST_F(MainMenuTest, WithAGameRunningNewGameAsksAndCancelKeepsIt) {
    storeGame(0, "Birinci");
    CurrentGame::setGameIdDB(0);
    openMenu();
    tap(kNewGame);
    ASSERT_TRUE(exists("Canvas/MessageDialog"));
    // Gives the dialog time to finish opening before its buttons are tapped.
    seconds(0.4f);
    tap(kAskCancel);
    seconds(0.4f);
    EXPECT_EQ(CurrentGame::gameIdDB(), 0);
    EXPECT_EQ(CurrentGame::leaderName(), "Birinci");

    // The change exists only in memory at this point. Finding 33 in the slot afterwards shows that
    // agreeing to a new game saves the running one before it is let go.
    CurrentGame::json()["daysLeft"] = 33;
    tap(kNewGame);
    seconds(0.4f);
    tap(kAskOk);
    seconds(0.4f);
    // The old game is no longer active, but its slot is kept.
    EXPECT_EQ(CurrentGame::gameIdDB(), -1);
    EXPECT_EQ(slotDocument(0)["daysLeft"].i(), 33) << "the running game was not saved first";
}

TEST_F(MainMenuTest, ContinueIsOfferedOnlyWhenTheActiveSlotHoldsAGame) {
    struct Case {
        const char* what;
        int active;
        bool game;
        bool broken;
        bool usable;
    };
    // An active slot number alone is not enough: slot 1 is tried empty, broken and with a game,
    // and only the last makes the button usable.
    const Case cases[] = {
        {"no game", -1, false, false, false},
        {"an empty active slot", 1, false, false, false},
        {"a broken active slot", 1, false, true, false},
        {"a game", 1, true, false, true},
    };
    for (const Case& c : cases) {
        // The rounds share one store, so slot 1 and the state in memory are cleared before each.
        // Otherwise the game or broken entry of one case would reach the next.
        SecuredPlayerPrefs::DeleteKey("save_slot_1");
        CurrentGame::resetState();
        if (c.game) storeGame(1, "Birinci");
        if (c.broken) storeBroken(1);
        // Set after the slot has its content and before the menu opens, as the button is judged on
        // the opened menu.
        CurrentGame::setGameIdDB(c.active);
        openMenu();
        EXPECT_EQ(continueUsable(), c.usable) << c.what;
    }
}

TEST_F(MainMenuTest, TheUserCodeShowsOnlyOnceStartUpHasFinished) {
    VornRules::isInitialized = false;
    openMenu();
    EXPECT_EQ(text("Canvas/Screen/userIdDBText"), "");
    VornRules::isInitialized = true;
    // The menu stays open while the flag changes, so it has to notice the end of the start-up by
    // itself within these frames.
    frames(2);
    // rfind with position 0 looks only at the very beginning, so this asks whether the text starts
    // with the prefix.
    EXPECT_EQ(text("Canvas/Screen/userIdDBText").rfind("PQM4-", 0), 0u);
}

TEST_F(MainMenuTest, LoadTakesTheChosenSlotAndContinueTheActiveOne) {
    storeGame(0, "Birinci");
    storeGame(1, "İkinci");
    storeGame(2, "Üçüncü", "AUP", 20);
    CurrentGame::setGameIdDB(0);
    openMenu();
    tap(kLoadGame);
    seconds(0.5f);
    EXPECT_FALSE(exists(kLoadOk)) << "OK shows only once a line is chosen";
    EXPECT_EQ(text(linePath(3) + "/leaderText"), "Üçüncü");
    // The 20 is the day count given to storeGame above.
    EXPECT_EQ(text(linePath(3) + "/infoText"), Lang::text("DAYS_LEFT_TO_ELECTION", {20, 2033}));
    tap(linePath(3));
    tap(kLoadOk);
    seconds(0.5f);
    EXPECT_FALSE(exists("Canvas/LoadGameDialog"));
    EXPECT_EQ(CurrentGame::gameIdDB(), 2);
    EXPECT_EQ(CurrentGame::leaderName(), "Üçüncü");
    EXPECT_FALSE(CurrentGame::json().HasField("id")) << "the list's slot number leaked into the game";

    // The menu is opened again after the load, so Continue has to follow the slot just chosen and
    // not slot 0, which was active before.
    openMenu();
    engine::LogCapture log;
    tap(kContinue);
    EXPECT_TRUE(log.contains("no scene named \"HQ\""));
    EXPECT_EQ(CurrentGame::leaderName(), "Üçüncü");
}

TEST_F(MainMenuTest, ALoadedGameGetsItsOwnPartyPicturesBeforeTheHeadquarters) {
    storeGame(0, "Birinci", "BYP");
    storeGame(1, "Kendi Partim", "YUP");
    CurrentGame::setGameIdDB(0);
    openMenu();
    seconds(0.3f);
    ASSERT_TRUE(CustomTextureGenerator::isGenerated) << "the menu made no pictures for the running game";
    // Kept so that the flag after the load can be compared with it. The two must be different
    // textures, not one reused.
    const auto runningFlag = CurrentGame::partyFlagTexture;
    tap(kLoadGame);
    seconds(0.5f);
    tap(linePath(2));
    tap(kLoadOk);
    seconds(0.5f);
    // Loading does not go straight to the headquarters: this scene comes first, and HQ is tried
    // only after the wait below.
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "PrepareCustomLogo");
    engine::LogCapture log;
    seconds(1.0f);
    EXPECT_TRUE(log.contains("no scene named \"HQ\""));
    ASSERT_TRUE(CurrentGame::partyFlagTexture);
    EXPECT_NE(CurrentGame::partyFlagTexture, runningFlag) << "the headquarters would show the other game's flag";
    // The generator's flag is 1024 pixels wide, which tells it apart from a ready-made one.
    EXPECT_EQ(CurrentGame::partyFlagTexture->width(), 1024) << "not the custom party's generated flag";
}

TEST_F(MainMenuTest, WithEverySlotTakenTheChosenOneIsOverwrittenAndABrokenOneCanBe) {
    for (int slot = 0; slot < 5; ++slot) storeGame(slot, "Eski " + std::to_string(slot));
    // Replaces the good save in slot 2 with an unreadable one, so the five slots are still all
    // taken.
    storeBroken(2);
    customised("Yeni Lider");
    load("PrepareStart");
    tap(kStart);
    seconds(0.5f);
    ASSERT_TRUE(exists("Canvas/LoadGameDialog"));
    // The load dialog is used again for choosing what to overwrite, with a title that says the
    // five slots are full.
    EXPECT_EQ(text("Canvas/LoadGameDialog/insideBgr/LOAD_GAME"), Lang::text("YOU_HAVE_REACH_MAX_SAVE_SLOT", {5}));
    EXPECT_EQ(text(linePath(3) + "/leaderText"), Lang::text("SAVE_SLOT_BROKEN"));
    EXPECT_TRUE(exists(linePath(3) + "/deleteButton"));
    // All five lines stand above the dialog's buttons.
    engine::UiSystem::layoutNow();
    const engine::Rect last = engine::UiFactory::rect(*engine::GameObject::find(linePath(5))).screenRect();
    const engine::Rect cancel =
        engine::UiFactory::rect(*engine::GameObject::find("Canvas/LoadGameDialog/insideBgr/buttons/cancelButton")).screenRect();
    // Screen y grows upwards, so y is the lower edge of a rectangle. The bottom of the fifth line
    // must lie above the top of the cancel button.
    EXPECT_GT(last.y, cancel.y + cancel.height);
    // A broken slot may be chosen here because its content is about to be replaced. When loading,
    // the same kind of line must not bring up the OK button.
    tap(linePath(3));
    tap(kLoadOk);
    seconds(0.5f);
    EXPECT_EQ(CurrentGame::gameIdDB(), 2);
    EXPECT_EQ(slotDocument(2)["leaderName"].str(), "Yeni Lider");
    // The slots on both sides are checked as well, so a mix-up between line and slot numbers would
    // show.
    EXPECT_EQ(slotDocument(1)["leaderName"].str(), "Eski 1");
    EXPECT_EQ(slotDocument(3)["leaderName"].str(), "Eski 3");
}

TEST_F(MainMenuTest, ABrokenSlotCannotBeLoadedButCanBeDeleted) {
    storeGame(0, "Birinci");
    storeBroken(1);
    openMenu();
    tap(kLoadGame);
    seconds(0.5f);
    tap(linePath(2));
    EXPECT_FALSE(exists(kLoadOk)) << "a broken slot was offered for loading";
    tap(linePath(2) + "/deleteButton");
    // Deleting asks first, and the slot is emptied after the OK.
    seconds(0.4f);
    tap(kAskOk);
    seconds(0.4f);
    EXPECT_EQ(SaveSlots::read(1).state, SaveSlots::State::Empty);
    // The line of the deleted slot disappears at once, while the dialog stays open with the other
    // one.
    EXPECT_FALSE(exists(linePath(2)));
    EXPECT_TRUE(exists(linePath(1)));
    // The 1 is the index of the lowest free slot and not a count, since four of the five slots are
    // free here.
    EXPECT_EQ(CurrentGame::getEmptyInternalSaveSlots(), 1);
}

TEST_F(MainMenuTest, WithoutSavesTheLoadDialogSaysSoAndAnswersNull) {
    openMenu();
    tap(kLoadGame);
    seconds(0.4f);
    ASSERT_TRUE(exists("Canvas/MessageDialog"));
    EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/messageText"), Lang::text("SAVED_GAME_NOT_FOUND"));
    tap(kAskOk);
    // Long enough for the message to close and the load dialog behind it to go as well, without
    // anything more being tapped.
    seconds(0.8f);
    EXPECT_FALSE(exists("Canvas/LoadGameDialog"));
    EXPECT_EQ(CurrentGame::gameIdDB(), -1);
}

}  // namespace
}  // namespace vorn::test
