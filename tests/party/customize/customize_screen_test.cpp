// The customisation screen by taps: a custom leader and party made and kept, a real leader
// locked until bought, clothes tried on and bought, the name rules' messages, a running
// game's changes dropped by Back, and saves the content no longer matches.
#include "party/customize/customize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <sstream>

#include "base/secured_player_prefs.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "party/avatar/leader_choices.h"
#include "hq/building/hq_screen.h"
#include "party/avatar/leader.h"
#include "party/customize/buy_leader_dialog.h"
#include "party/menu/menu_scenes.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/stocks.h"
#include "tests/support/screen_fixture.h"

namespace vorn::test {
namespace {

// Most of these paths end in a slash and take an object's name directly; the leader panel and the
// message text do not, so a child of the panel is added with its own slash.
constexpr const char* kLeaderPanel = "Canvas/Screen/leaderPanel";
constexpr const char* kDetails = "Canvas/Screen/leaderPanel/propertiesPanelInside/details/viewport/content/";
constexpr const char* kCategories = "Canvas/Screen/leaderPanel/propertiesPanelInside/categoryBar/";
constexpr const char* kClasses = "Canvas/Screen/leaderPanel/classBar/";
constexpr const char* kButtons = "Canvas/Screen/buttons/";
constexpr const char* kPartyPanel = "Canvas/Screen/partyPanel/";
constexpr const char* kPartyCreator = "Canvas/Screen/partyArea/PartyCreator/";
constexpr const char* kRealLeaders = "Canvas/Screen/realLeaderPanel/list/viewport/content/";
constexpr const char* kMessage = "Canvas/MessageDialog/insideBgr/messageText";

class CustomizeScreenTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Customize::registerScene();
        MenuScenes::registerAll();
    }

    // The scene gets a second to build itself and settle. The assertion leaves just this helper
    // when it fails, so the calling test goes on.
    void open() {
        load("Customize");
        seconds(1.0f);
        ASSERT_NE(Customize::instance.get(), nullptr);
    }
    // Insists that the tap reached an object, then waits 0.8 seconds so that dialogs, rebuilt
    // lists or a scene change are finished before the next step.
    void tapAndSettle(const std::string& path) {
        const auto hit = tap(path);
        ASSERT_FALSE(hit.hit.empty()) << "nothing to tap at " << path;
        seconds(0.8f);
    }
    void typeInto(const std::string& field, std::string_view text) {
        tap(field);
        // The field may already hold a name, so it is emptied first; 40 presses are enough for the
        // names used here. Return then commits the text.
        for (int i = 0; i < 40; ++i) key("backspace");
        type(text);
        key("return");
        frames(2);
    }
    static std::string scene() { return engine::SceneManager::activeSceneName(); }
    // Null both without a leader and for a ready-made one, which has no avatar of this kind, so
    // tests assert it before use.
    static services::Avatar* avatar() {
        Leader* leader = Leader::current.get();
        return leader ? leader->avatar.get() : nullptr;
    }
    // A missing object also answers false. Where the difference matters, the test has to check
    // with exists as well.
    static bool interactable(const std::string& path) {
        auto* object = engine::GameObject::find(path);
        return object && object->getComponent<engine::Button>()->interactable;
    }
    // Messages are compared through their language key, so the tests do not depend on the wording
    // or on the language that is set.
    static std::string said(std::string_view key) { return Lang::text(key); }
};

TEST_F(CustomizeScreenTest, ACustomLeaderAndPartyMadeByTapsAreStoredAndComeBackTheSame) {
    open();
    // Without a running game the screen opens on the making of a custom leader.
    EXPECT_EQ(Customize::instance->menuType, "customLeader");
    tapAndSettle(std::string(kLeaderPanel) + "/genderButtons/femaleButton");
    // The tap changes the game's leader tag at once, before anything is saved, and the avatar
    // shown has to follow it.
    EXPECT_EQ(CurrentGame::leaderTag(), "female");
    ASSERT_NE(avatar(), nullptr);
    EXPECT_TRUE(avatar()->isFemale());

    tapAndSettle(std::string(kDetails) + "color_4");  // skin tone 4
    tapAndSettle(std::string(kCategories) + "cat_shape");
    // The slider starts from the default of 175. How far 200 pixels go depends on the layout, so
    // the value reached is read back and used for the later comparisons.
    drag(std::string(kDetails) + "slider_height/track", {200, 0});
    frames(3);
    const float height = CurrentGame::getLeaderSlotData("shape")["height"].n();
    EXPECT_GT(height, 175) << "dragging right makes the leader taller";
    // Clothes are in the second class, so the class is switched before the suit category can be
    // tapped.
    tapAndSettle(std::string(kClasses) + "class_1");
    tapAndSettle(std::string(kCategories) + "cat_suit");
    tapAndSettle(std::string(kDetails) + "detail_1");  // the second suit, owned from the start
    tapAndSettle("Canvas/Screen/colorStrips/strip_Suit/content/color_3");

    ASSERT_NE(avatar(), nullptr);
    // Taken once all the choices are made; the leader restored at the end must give exactly this
    // recipe text.
    const std::string look = avatar()->recipe().toText();
    typeInto(std::string(kLeaderPanel) + "/inputLeaderName", "Ayşe Yıldırım");
    tapAndSettle(std::string(kButtons) + "saveLeaderButton");
    // Saving the leader moves on to the party inside the same scene; the scene changes only once
    // the party is saved too.
    EXPECT_EQ(Customize::instance->menuType, "customParty");
    typeInto(std::string(kPartyCreator) + "inputPartyName", "Çınar Yolu Hareketi");
    typeInto(std::string(kPartyCreator) + "inputPartyShortName", "ÇYH");
    // The category's name returns as the key in party_slots and the item's number as its value, so
    // partyItem_3 is expected as colorBgr = 3.
    tapAndSettle(std::string(kPartyPanel) + "categoryBar/partyCat_colorBgr");
    tapAndSettle(std::string(kPartyPanel) + "details/viewport/content/partyItem_3");
    tapAndSettle(std::string(kButtons) + "saveStartCustomPartyButton");
    EXPECT_EQ(scene(), "PrepareStart");

    const JsonNode game = CurrentGame::json();
    EXPECT_EQ(game["leaderName"].str(), "Ayşe Yıldırım");
    EXPECT_EQ(game["partyName"].str(), "Çınar Yolu Hareketi");
    EXPECT_EQ(game["partyShortName"].str(), "ÇYH");
    EXPECT_EQ(game["party_slots"]["colorBgr"].i(), 3);
    // A deep copy, so the comparison after the restore uses values that no later change to the
    // game can reach.
    const JsonNode slots = game["leader_slots_female"].deepCopy();
    // Each tapped number comes back in its own form: color_4 as the index 4, detail_1 as the
    // item's name, and the strip's color_3 as the parameter "Suit" = 3.
    EXPECT_EQ(slots["skin"]["var"].i(), 4);
    EXPECT_EQ(slots["suit"]["var"].str(), "female.suit.grey") << slots.dump();
    EXPECT_EQ(slots["suit"]["params"]["Suit"].i(), 3);
    EXPECT_FLOAT_EQ(slots["shape"]["height"].n(), height);

    // The start screen saves the new game into a slot; a new process reads it from the store.
    tapAndSettle("Canvas/Screen/startButton");
    const int slot = CurrentGame::gameIdDB();
    // A slot number of -1 stands for a game that has not been stored, so nothing could be restored
    // from it.
    ASSERT_NE(slot, -1);
    // The leader goes first, then the state in memory is dropped, so the next call to json has to
    // load the game from the store.
    Leader::destroy();
    CurrentGame::resetState();
    const JsonNode restored = CurrentGame::json();
    EXPECT_EQ(CurrentGame::gameIdDB(), slot);
    EXPECT_EQ(restored["leaderName"].str(), "Ayşe Yıldırım");
    EXPECT_EQ(restored["partyShortName"].str(), "ÇYH");
    // Whole slots are compared as text, which also catches a field that was lost or added on the
    // way through the store.
    EXPECT_EQ(restored["leader_slots_female"].dump(), slots.dump());
    EXPECT_EQ(restored["party_slots"].dump(), game["party_slots"].dump());
    // The leader is built again from the restored choices alone, on a stage of its own, without
    // the customisation screen's help.
    Leader* again = Leader::spawn(engine::GameObject::create("Stage"));
    seconds(0.3f);
    ASSERT_TRUE(again->avatarCanUse);
    EXPECT_EQ(again->avatar->recipe().toText(), look);
}

TEST_F(CustomizeScreenTest, ALockedRealLeaderIsBoughtOnceForItsPriceAndThenStarts) {
    // The leader costs 80, so 200 leaves 120, and a second charge would show as 40.
    Stocks::setGold(200);
    open();
    tapAndSettle(std::string(kButtons) + "realLeadersButton");
    EXPECT_EQ(Customize::instance->menuType, "realLeader");
    tapAndSettle(std::string(kRealLeaders) + "leader_ferda");
    // A locked leader can be selected and shown; the lock holds back the start button, not the
    // choice.
    EXPECT_EQ(CurrentGame::leaderTag(), "ferda");
    EXPECT_TRUE(Leader::current->isLocked());
    EXPECT_FALSE(interactable(std::string(kButtons) + "saveStartRealLeaderButton"));
    // A plain tap is used because the disabled button need not react, and tapAndSettle would fail
    // the test if nothing was hit.
    tap(std::string(kButtons) + "saveStartRealLeaderButton");
    frames(3);
    EXPECT_EQ(scene(), "Customize") << "a locked leader cannot start";

    tapAndSettle("Canvas/Screen/buyLeaderButton");
    ASSERT_TRUE(exists("Canvas/BuyLeaderDialog"));
    EXPECT_NE(text("Canvas/BuyLeaderDialog/insideBgr/messageText").find("Bereket Yolu Partisi"), std::string::npos);
    tapAndSettle("Canvas/BuyLeaderDialog/insideBgr/buttons/buyButton");
    // One purchase has to update several places: the dialog closes, the gold falls, ownership is
    // recorded, the buy button goes and the leader shown is unlocked without being selected again.
    EXPECT_FALSE(exists("Canvas/BuyLeaderDialog"));
    EXPECT_EQ(Stocks::gold(), 120);
    EXPECT_TRUE(Permanent::isOwned(ContentsData::json()["leaders"]["ferda"]));
    EXPECT_FALSE(exists("Canvas/Screen/buyLeaderButton"));
    EXPECT_FALSE(Leader::current->isLocked());

    tapAndSettle(std::string(kButtons) + "saveStartRealLeaderButton");
    EXPECT_EQ(scene(), "PrepareStart");
    EXPECT_EQ(Stocks::gold(), 120) << "spent once";
    EXPECT_EQ(CurrentGame::leaderTag(), "ferda");
    EXPECT_EQ(CurrentGame::leaderName(), "Ferda Karaçamlı");
    // A real leader brings its own name and party along, so neither was typed in this test.
    EXPECT_EQ(CurrentGame::partyShortName(), "BYP");
    EXPECT_EQ(CurrentGame::partyName(), "Bereket Yolu Partisi");
}

TEST_F(CustomizeScreenTest, ALeaderUnlockedByElectionsIsFreeToTake) {
    // The unlock is recorded under the leader's "var" text and before the screen opens, so the
    // list is built with it in place.
    Permanent::addUnlock(ContentsData::json()["leaders"]["hilmi"]["var"].str(), false);
    open();
    tapAndSettle(std::string(kButtons) + "realLeadersButton");
    // The last leader of the list is below its end: scrolled up into view first.
    drag("Canvas/Screen/realLeaderPanel/list", {0, 300});
    seconds(0.5f);
    tapAndSettle(std::string(kRealLeaders) + "leader_hilmi");
    // An unlocked leader offers no purchase at all, so no gold is set up here and the start button
    // works straight away.
    EXPECT_FALSE(exists("Canvas/Screen/buyLeaderButton"));
    EXPECT_FALSE(Leader::current->isLocked());
    tapAndSettle(std::string(kButtons) + "saveStartRealLeaderButton");
    EXPECT_EQ(scene(), "PrepareStart");
    EXPECT_EQ(CurrentGame::partyShortName(), "GKP");
}

TEST_F(CustomizeScreenTest, WithoutEnoughGoldTheWalletAsksAndNothingChanges) {
    // Ten gold is below this leader's price. The refusal comes after the buy button is pressed, so
    // the dialog itself still opens.
    Stocks::setGold(10);
    open();
    tapAndSettle(std::string(kButtons) + "realLeadersButton");
    tapAndSettle(std::string(kRealLeaders) + "leader_oguz");
    tapAndSettle("Canvas/Screen/buyLeaderButton");
    tapAndSettle("Canvas/BuyLeaderDialog/insideBgr/buttons/buyButton");
    EXPECT_EQ(text(kMessage), said("NOT_ENOUGH_GOLD"));
    EXPECT_EQ(Stocks::gold(), 10);
    EXPECT_FALSE(Permanent::isOwned(ContentsData::json()["leaders"]["oguz"]));
    // The offer has to remain after the refusal, so the player can come back to it with more gold.
    EXPECT_TRUE(exists("Canvas/Screen/buyLeaderButton"));
    EXPECT_FALSE(interactable(std::string(kButtons) + "saveStartRealLeaderButton"));
}

TEST_F(CustomizeScreenTest, ARealPartysShownPriceIsPaidWhenItIsTaken) {
    Stocks::setGold(200);
    open();
    // The party step is reached through a saved leader, so a name that passes the rules is typed
    // first.
    typeInto(std::string(kLeaderPanel) + "/inputLeaderName", "Deniz Aksoy");
    tapAndSettle(std::string(kButtons) + "saveLeaderButton");
    tapAndSettle(std::string(kButtons) + "realPartiesButton");
    EXPECT_EQ(Customize::instance->menuType, "realParty");
    tapAndSettle("Canvas/Screen/realPartyPanel/list/viewport/content/party_AUP");
    EXPECT_EQ(text("Canvas/Screen/realPartyPanel/selectedParty"), "Açık Ufuk Partisi");
    tapAndSettle(std::string(kButtons) + "saveStartRealPartyButton");
    // The price is asked for when the party is taken and not when it is selected in the list.
    ASSERT_TRUE(exists("Canvas/BuyDialog"));
    // Cancelling must leave both scene and gold as they were, and the same button must then offer
    // the purchase again.
    tapAndSettle("Canvas/BuyDialog/insideBgr/buttons/cancelButton");
    EXPECT_EQ(scene(), "Customize");
    EXPECT_EQ(Stocks::gold(), 200);
    tapAndSettle(std::string(kButtons) + "saveStartRealPartyButton");
    tapAndSettle("Canvas/BuyDialog/insideBgr/buttons/okButton");
    EXPECT_EQ(scene(), "PrepareStart");
    // The party costs 120, taken from 200 when the offer is accepted.
    EXPECT_EQ(Stocks::gold(), 80);
    EXPECT_EQ(CurrentGame::partyShortName(), "AUP");
    EXPECT_EQ(CurrentGame::partyName(), "Açık Ufuk Partisi");
    EXPECT_EQ(CurrentGame::leaderName(), "Deniz Aksoy") << "the custom leader leads the real party";
}

TEST_F(CustomizeScreenTest, AFreeRealPartyIsTakenWithoutAskingAndAnUnaffordableOneNotAtAll) {
    Stocks::setGold(50);
    open();
    typeInto(std::string(kLeaderPanel) + "/inputLeaderName", "Deniz Aksoy");
    tapAndSettle(std::string(kButtons) + "saveLeaderButton");
    tapAndSettle(std::string(kButtons) + "realPartiesButton");
    tapAndSettle("Canvas/Screen/realPartyPanel/list/viewport/content/party_KLP");
    tapAndSettle(std::string(kButtons) + "saveStartRealPartyButton");
    // Accepting the offer is what runs into the wallet's refusal, since 50 gold does not cover
    // this party.
    tapAndSettle("Canvas/BuyDialog/insideBgr/buttons/okButton");
    EXPECT_EQ(text(kMessage), said("NOT_ENOUGH_GOLD"));
    EXPECT_EQ(scene(), "Customize");
    EXPECT_EQ(Stocks::gold(), 50);
    // The message is closed first so that the list beneath it can be tapped again.
    tapAndSettle("Canvas/MessageDialog/insideBgr/buttons/cancelButton");
    tapAndSettle("Canvas/Screen/realPartyPanel/list/viewport/content/party_BYP");
    // No dialog is answered here: a free party goes straight to the start screen, and the 50 gold
    // stays.
    tapAndSettle(std::string(kButtons) + "saveStartRealPartyButton");
    EXPECT_EQ(scene(), "PrepareStart");
    EXPECT_EQ(Stocks::gold(), 50);
    EXPECT_EQ(CurrentGame::partyShortName(), "BYP");
}

TEST_F(CustomizeScreenTest, ClothesAreTriedOnUndoneByCancelAndBoughtOnce) {
    // The black suit costs 20, so one purchase leaves 80 and a second one would leave 60.
    Stocks::setGold(100);
    open();
    tapAndSettle(std::string(kClasses) + "class_1");
    tapAndSettle(std::string(kCategories) + "cat_suit");
    ASSERT_EQ(avatar()->slotRecipe("Chest"), "MaleSuit_navy");
    EXPECT_TRUE(exists(std::string(kDetails) + "detail_2/priceArea")) << "an unowned suit shows its price";

    // The number in detail_2 is the item's place in its category, which is the index that the
    // content list uses as well.
    tapAndSettle(std::string(kDetails) + "detail_2");
    ASSERT_TRUE(exists("Canvas/BuyDialog"));
    EXPECT_EQ(avatar()->slotRecipe("Chest"), "MaleSuit_black") << "worn as a preview";
    tapAndSettle("Canvas/BuyDialog/insideBgr/buttons/cancelButton");
    EXPECT_EQ(avatar()->slotRecipe("Chest"), "MaleSuit_navy");
    // The stored choice is checked besides the avatar, since a preview could be undone on the body
    // and still remain in the game.
    EXPECT_EQ(CurrentGame::getLeaderSlotData("suit")["var"].str(), "male.suit.navy");
    EXPECT_EQ(Stocks::gold(), 100);

    tapAndSettle(std::string(kDetails) + "detail_2");
    tapAndSettle("Canvas/BuyDialog/insideBgr/buttons/okButton");
    EXPECT_EQ(Stocks::gold(), 80);
    EXPECT_EQ(avatar()->slotRecipe("Chest"), "MaleSuit_black");
    EXPECT_EQ(CurrentGame::getLeaderSlotData("suit")["var"].str(), "male.suit.black");
    EXPECT_FALSE(exists(std::string(kDetails) + "detail_2/priceArea")) << "owned now";
    // Changing to another suit and back shows that ownership was stored; staying on the bought one
    // would not ask again anyway.
    tapAndSettle(std::string(kDetails) + "detail_0");
    tapAndSettle(std::string(kDetails) + "detail_2");
    EXPECT_FALSE(exists("Canvas/BuyDialog")) << "an owned suit is worn without asking";
    EXPECT_EQ(Stocks::gold(), 80);

    // The white suit costs 35: with 10 the wallet asks for more and the try-on is undone.
    Stocks::setGold(10);
    tapAndSettle(std::string(kDetails) + "detail_3");
    // The suit is put on before the wallet is asked, so the refusal has something to undo. What
    // returns is the black suit bought above, not the default navy.
    EXPECT_EQ(avatar()->slotRecipe("Chest"), "MaleSuit_white");
    tapAndSettle("Canvas/BuyDialog/insideBgr/buttons/okButton");
    EXPECT_EQ(text(kMessage), said("NOT_ENOUGH_GOLD"));
    EXPECT_EQ(avatar()->slotRecipe("Chest"), "MaleSuit_black");
    EXPECT_EQ(Stocks::gold(), 10);
    // Class 1, category "suit", item 3 is the same suit as detail_3; the refused purchase must not
    // mark it as owned.
    EXPECT_FALSE(Permanent::isOwned(ContentsData::json()["leaders"]["male"]["classes"][1]["categories"]["suit"]["items"][3]));
    tapAndSettle("Canvas/MessageDialog/insideBgr/buttons/cancelButton");

    // A tap on another category while a suit is tried on cancels the offer first.
    tapAndSettle(std::string(kDetails) + "detail_3");
    ASSERT_TRUE(exists("Canvas/BuyDialog"));
    // This tap has two effects in order: the offer is withdrawn and the suit taken off, so a
    // preview cannot stay on the leader unnoticed.
    tapAndSettle(std::string(kCategories) + "cat_shoes");
    EXPECT_FALSE(exists("Canvas/BuyDialog"));
    EXPECT_EQ(avatar()->slotRecipe("Chest"), "MaleSuit_black");
}

TEST_F(CustomizeScreenTest, BrokenNamesAreToldAndTheScreenStays) {
    open();
    // Two letters are too few for a leader's name. The menu type stays the same, so the player can
    // correct the name in place.
    typeInto(std::string(kLeaderPanel) + "/inputLeaderName", "Al");
    tapAndSettle(std::string(kButtons) + "saveLeaderButton");
    EXPECT_EQ(text(kMessage), said("LEADER_NAME_CHAR_LIMIT"));
    EXPECT_EQ(Customize::instance->menuType, "customLeader");
    // Each message is closed before the next name is typed, as the dialog would otherwise be in
    // the way of the field.
    tapAndSettle("Canvas/MessageDialog/insideBgr/buttons/okButton");

    // Passes the length rule but is refused as taken, even though it is typed entirely in
    // capitals.
    typeInto(std::string(kLeaderPanel) + "/inputLeaderName", "NEVRA ILGAZER");
    tapAndSettle(std::string(kButtons) + "saveLeaderButton");
    EXPECT_EQ(text(kMessage), said("LEADER_NAME_ALREADY_EXIST_WARNING"));
    tapAndSettle("Canvas/MessageDialog/insideBgr/buttons/okButton");

    // An acceptable name is needed to get past the leader step, because the party's rules are
    // tested on the next panel.
    typeInto(std::string(kLeaderPanel) + "/inputLeaderName", "Ayşe Yıldırım");
    tapAndSettle(std::string(kButtons) + "saveLeaderButton");
    typeInto(std::string(kPartyCreator) + "inputPartyName", "Yeni Yol Partisi");
    // Eleven letters exceed the limit for the short name, while the full name beside it is
    // acceptable, so the message must be about the short one.
    typeInto(std::string(kPartyCreator) + "inputPartyShortName", "YYPYYPYYPYY");
    tapAndSettle(std::string(kButtons) + "saveStartCustomPartyButton");
    EXPECT_EQ(text(kMessage), said("PARTY_SHORT_NAME_CHAR_LIMIT"));
    EXPECT_EQ(scene(), "Customize");
    tapAndSettle("Canvas/MessageDialog/insideBgr/buttons/okButton");
    // Short enough now, but on the list of blocked names. The full name from before is still in
    // its field, so a single field is changed.
    typeInto(std::string(kPartyCreator) + "inputPartyShortName", "vorn");
    tapAndSettle(std::string(kButtons) + "saveStartCustomPartyButton");
    EXPECT_EQ(text(kMessage), said("BLOCKED_PARTY_NAME_WARNING"));
}

TEST_F(CustomizeScreenTest, BackFromARunningGameDropsEveryChange) {
    newGame();
    // Kept as text and not as a node, so that the screen's later changes to the game cannot alter
    // the copy.
    const std::string before = CurrentGame::json().dump();
    const std::string tag = CurrentGame::leaderTag();
    open();
    // The new game is led by a real leader, so the screen opens on that list; with a game running
    // the menu types carry the "change" prefix.
    EXPECT_EQ(Customize::instance->menuType, "changeRealLeader");
    EXPECT_EQ(Customize::instance->continueLeaderTag, tag);
    tapAndSettle(std::string(kButtons) + "backToCustomLeaderButton");
    EXPECT_EQ(Customize::instance->menuType, "changeCustomLeader");
    tapAndSettle(std::string(kDetails) + "color_5");
    // The colour goes into the running game at once. Back therefore has to restore the earlier
    // state, and this check shows that there is something to restore.
    EXPECT_NE(CurrentGame::json().dump(), before);
    engine::LogCapture log;
    tap("Canvas/backButton");
    frames(3);
    EXPECT_EQ(CurrentGame::json().dump(), before);
    EXPECT_EQ(CurrentGame::leaderTag(), tag);
}

TEST_F(CustomizeScreenTest, ContinueKeepsTheNewLookOfARunningGamesLeaderAndGoesToTheHeadquarters) {
    // Continue leads to the headquarters, a scene that the fixture does not register, so this test
    // does it before the button is tapped.
    HQScreen::registerScene();
    newGame();
    // The tag is changed after the game is made, which turns it into a game with a custom leader
    // while its party stays the same.
    CurrentGame::setLeaderTag("male");
    CurrentGame::setLeaderName("Deniz Aksoy");
    open();
    EXPECT_EQ(Customize::instance->menuType, "changeCustomLeader") << "the party has real leaders to switch to";
    EXPECT_EQ(text(std::string(kLeaderPanel) + "/inputLeaderName/text"), "Deniz Aksoy");
    EXPECT_FALSE(exists(std::string(kButtons) + "saveLeaderButton")) << "a running game is not started again";
    tapAndSettle(std::string(kDetails) + "color_6");
    tapAndSettle(std::string(kButtons) + "continueGameButton");
    EXPECT_EQ(scene(), "HQ");
    // The choice made by tapping color_6 must survive the scene change, which is the opposite of
    // what Back does.
    EXPECT_EQ(CurrentGame::getLeaderSlotData("skin")["var"].i(), 6);
    EXPECT_EQ(CurrentGame::leaderName(), "Deniz Aksoy");
}

TEST_F(CustomizeScreenTest, ALockedLeaderOfTheGamesPartyHoldsContinueOnlyWhileShown) {
    HQScreen::registerScene();
    // The game starts with a chosen party, because the list of real leaders is narrowed to the
    // party of the running game.
    newGame("BYP");
    open();
    EXPECT_EQ(Customize::instance->menuType, "changeRealLeader");
    EXPECT_TRUE(exists(std::string(kRealLeaders) + "leader_ferda"));
    EXPECT_FALSE(exists(std::string(kRealLeaders) + "leader_nevra")) << "only the game's party's leaders";
    tapAndSettle(std::string(kRealLeaders) + "leader_ferda");
    // The leader on the list is locked, so Continue is held back; returning to the custom leader
    // has to release it although nothing was bought.
    EXPECT_FALSE(interactable(std::string(kButtons) + "continueGameButton"));
    tapAndSettle(std::string(kButtons) + "backToCustomLeaderButton");
    EXPECT_TRUE(interactable(std::string(kButtons) + "continueGameButton"));
    // The custom leader gets a valid name before Continue, which then has to store both this name
    // and the tag "male" in place of the previewed leader.
    typeInto(std::string(kLeaderPanel) + "/inputLeaderName", "Deniz Aksoy");
    tapAndSettle(std::string(kButtons) + "continueGameButton");
    EXPECT_EQ(scene(), "HQ");
    EXPECT_EQ(CurrentGame::leaderTag(), "male");
    EXPECT_EQ(CurrentGame::leaderName(), "Deniz Aksoy");
}

TEST_F(CustomizeScreenTest, ASaveTheContentNoLongerMatchesStillOpensWithTheDefaults) {
    newGame();
    // The node is edited in place and no setter follows, so the test relies on json handing out
    // the running game's own data.
    JsonNode game = CurrentGame::json();
    game["leaderTag"] = "male";
    // No party of the content has this short name, so there are no real leaders to switch to,
    // which explains the menu type expected below.
    game["partyShortName"] = "XYZ";
    JsonNode slots = game.SetGetField("leader_slots_male");
    // Three kinds of stale choice are planted: a colour index past its table, an item name that is
    // gone and a logo number that is too high.
    slots.SetGetField("skin")["var"] = 99;
    slots.SetGetField("suit")["var"] = "male.suit.gone";
    game.SetGetField("party_slots")["logo"] = 999;
    // Capture starts before the screen opens, since the missing choices are reported while the
    // leader and the panels are being built.
    engine::LogCapture log;
    open();
    EXPECT_EQ(Customize::instance->menuType, "changeOnlyCustomLeader");
    ASSERT_NE(avatar(), nullptr);
    // The panel's selection mark and the avatar are checked separately, because both have to fall
    // back to the same default or the screen would contradict itself.
    EXPECT_TRUE(exists(std::string(kDetails) + "color_0/selected")) << "the first colour stands in for a missing one";
    EXPECT_EQ(avatar()->slotRecipe("Chest"), "MaleSuit_navy");
    EXPECT_TRUE(log.contains("not in table Skin"));
    EXPECT_TRUE(log.contains("male.suit.gone"));
}

TEST_F(CustomizeScreenTest, DraggingBesideThePanelsTurnsTheLeader) {
    open();
    engine::GameObject* body = Leader::current->body();
    ASSERT_NE(body, nullptr);
    // Dragging changes the yaw of the body, so this angle is kept as the starting point.
    const float before = body->transform().localEulerAngles().y;
    // Its own scripted pointer: the drag starts where no object of the screen's paths lies.
    engine::ScriptedInput& input = engine::Input::useScript();
    // Scripted events belong to frame numbers, so the first is set for the coming frame; one for a
    // frame already over could be missed.
    const long long frame = engine::Time::frameCount() + 1;
    input.press(frame, {900, 300});
    // Six moves of 10 pixels go from 900 to 840, and the release stays at that point, so the whole
    // drag is 60 pixels to the left.
    for (int i = 1; i <= 6; ++i) input.move(frame + i, {900.0f - 10.0f * static_cast<float>(i), 300});
    input.release(frame + 7, {840, 300});
    frames(10);
    // Euler angles wrap at 360, so the difference is shifted to stay positive and then reduced:
    // from 350 to 50 gives 50 - 350 + 720 = 420, which becomes 60.
    const float turned = std::fmod(body->transform().localEulerAngles().y - before + 720.0f, 360.0f);
    EXPECT_NEAR(turned, 60.0f, 0.5f) << "a degree for every pixel moved to the left";

    // A drag that starts on a panel scrolls or slides it and leaves the leader as it is.
    const float still = body->transform().localEulerAngles().y;
    const engine::Vector2 onPanel =
        engine::PathInput::screenPoint(*engine::GameObject::find("Canvas/Screen/leaderPanel/propertiesPanelInside/details"));
    const long long next = engine::Time::frameCount() + 1;
    input.press(next, onPanel);
    // A longer drag than before, 72 pixels in the same direction, so an unmoved leader is due to
    // where the drag starts and not to its size.
    for (int i = 1; i <= 6; ++i) input.move(next + i, {onPanel.x - 12.0f * static_cast<float>(i), onPanel.y});
    input.release(next + 7, {onPanel.x - 72, onPanel.y});
    frames(10);
    EXPECT_FLOAT_EQ(body->transform().localEulerAngles().y, still);
}

// Every word of every text shown fits the width of its box and the lines its height.
std::vector<std::string> overflowingTexts() {
    // Findings are collected and returned as readable lines, so the caller can report each of them
    // with the menu or category it belongs to.
    std::vector<std::string> out;
    engine::GameObject* screen = engine::GameObject::find("Canvas/Screen");
    // A missing screen is returned as a finding; an empty list would read as if every text fitted.
    if (!screen) return {"no screen"};
    int checked = 0;
    for (engine::Text* text : screen->getComponentsInChildren<engine::Text>(false)) {
        // Empty and hidden texts are skipped and not counted, as they have nothing on screen that
        // could overflow.
        if (text->text().empty() || !text->gameObject().activeInHierarchy()) continue;
        ++checked;
        const engine::Vector2 box = text->gameObject().getComponent<engine::RectTransform>()->size();
        const std::string whole = text->text();
        float widest = 0;
        std::istringstream words(whole);
        // Each word is put into the text itself to be measured with its real font and size. The
        // whole text is set back afterwards, before its height is measured.
        for (std::string word; words >> word;) {
            text->setText(word);
            widest = std::max(widest, text->preferredWidth());
        }
        text->setText(whole);
        // A wrapping text can break between words, so its longest word decides; one that does not
        // wrap must fit as a whole line.
        const float width = text->wrap ? widest : text->preferredWidth();
        // One pixel of slack absorbs rounding: in a box 100 wide, 101 still passes and 101.5 does
        // not. Height matters for wrapping texts, measured at the box's width.
        if (width > box.x + 1 || (text->wrap && text->preferredHeight(box.x) > box.y + 1)) {
            out.push_back(text->gameObject().name() + " \"" + whole + "\" in " + std::to_string(box.x) + "x" +
                          std::to_string(box.y));
        }
    }
    // Guards against a check that passes because hardly anything was shown, such as a panel that
    // was not opened.
    if (checked < 5) out.push_back("only " + std::to_string(checked) + " texts shown");
    return out;
}

TEST_F(CustomizeScreenTest, EveryTextFitsItsBoxInTurkishAndEnglish) {
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        // The language is set before the scene is loaded, so the screen builds its texts in it.
        Lang::setSuffix(language);
        open();
        // Fetched again for each language, because opening the scene anew replaces the instance of
        // the previous round.
        Customize& screen = *Customize::instance;
        for (int gender : {0, 1}) {
            screen.onGenderClick(gender);
            seconds(0.3f);
            // The keys are looked up after the gender click, which changes the leader tag, so each
            // gender is checked with its own categories.
            for (const std::string& key : LeaderChoices::categoryKeys(ContentsData::json()["leaders"][CurrentGame::leaderTag()])) {
                screen.prepareDetailItems(key, false);
                frames(2);
                // Failures are added without stopping, so one run lists every text that does not
                // fit in both languages.
                for (const std::string& bad : overflowingTexts()) ADD_FAILURE() << key << ": " << bad;
            }
        }
        // The custom leader's menu was covered by the category loop above; these are the remaining
        // menus for a game not yet started.
        for (const char* menu : {"customParty", "realLeader", "realParty"}) {
            screen.selectMenuType(menu);
            seconds(0.8f);
            for (const std::string& bad : overflowingTexts()) ADD_FAILURE() << menu << ": " << bad;
        }
    }
}

}  // namespace
}  // namespace vorn::test
