// The pieces the customisation screen places: the party name panel and the lines of the
// real-leader and real-party lists, driven by taps against a stand-in screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_factory.h"
#include "party/logo/party_flag.h"
#include "party/menu/party_creator.h"
#include "party/menu/real_items_owner.h"
#include "party/menu/real_leader_item.h"
#include "party/menu/real_party_item.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/stocks.h"
#include "tests/party/menu/menu_fixture.h"
#include "ui/screen_frame.h"

namespace vorn::test {
namespace {

using engine::GameObject;

// Records what the lines ask of the screen.
class ScreenStandIn : public engine::Component, public RealItemsOwner {
public:
    // The lines change the flag through this pointer, so a test can read afterwards which source
    // they gave it.
    PartyFlag* customizeFlag() override { return flag.get(); }
    void setBackgroundText(std::string_view text) override { background = std::string(text); }
    void respawnLeader() override { ++spawns; }
    void setRealLeaderLock() override { ++locks; }
    void prepareRealPartyItems(int selected, bool snapTo) override {
        selectedParty = selected;
        snapped = snapTo;
    }
    // The flag is a separate object that SetUp creates. The test reads it back through this
    // handle.
    engine::Handle<PartyFlag> flag;
    std::string background;
    int spawns = 0, locks = 0, selectedParty = -1;
    // Starts as true, the opposite of what the party line is expected to pass, so that a false
    // here proves the call was made. The -1 of selectedParty serves the same end.
    bool snapped = true;
};

class CustomizePiecesTest : public MenuTest {
protected:
    // The scene must be registered before it is loaded, and loaded before Canvas/Screen can be
    // found, because ScreenFrame::build makes that object while the scene is built.
    void SetUp() override {
        MenuTest::SetUp();
        engine::SceneRegistry::add("Piece", [] { ScreenFrame::build({}); });
        load("Piece");
        ui = GameObject::find("Canvas/Screen");
        screen = GameObject::create("screen")->addComponent<ScreenStandIn>();
        screen->flag = PartyFlag::create(nullptr);
    }
    // The registry outlives the test, so the scene is taken out again before the base fixture
    // cleans up.
    void TearDown() override {
        engine::SceneRegistry::remove("Piece");
        MenuTest::TearDown();
    }
    // The lines are given an entry's position in its section, not its key. Looking the position up
    // keeps the test valid when entries are added or reordered. A key that is not there gives the
    // number of keys, one past the last valid position.
    static int positionOf(const char* section, const char* key) {
        const std::vector<std::string> keys = ContentsData::json()[section].keys();
        return static_cast<int>(std::find(keys.begin(), keys.end(), key) - keys.begin());
    }
    GameObject* ui = nullptr;
    ScreenStandIn* screen = nullptr;
};

TEST_F(CustomizePiecesTest, ARealLeaderLineShowsTheLeaderAndTakesThemWhenTapped) {
    const int id = positionOf("leaders", "nevra");
    RealLeaderItem* line = RealLeaderItem::create(*ui)->init(screen, id, ContentsData::json()["leaders"]["nevra"]);
    EXPECT_EQ(line->leaderName->text(), "Nevra Ilgazer");
    EXPECT_EQ(line->partyName->text(), "Açık Ufuk Partisi");
    EXPECT_TRUE(line->partyLogo->sprite);
    // The tap goes through the UI by path, so it also proves that the line can be hit where it is
    // laid out. The checks below cover what one tap changes: the game's leader, the screen's text,
    // the flag, one respawn and one lock.
    tap("Canvas/Screen/RealLeaderItem");
    EXPECT_EQ(CurrentGame::leaderTag(), "nevra");
    // The line breaks the name at the space for the large background text, while its own label
    // keeps the name on one line.
    EXPECT_EQ(screen->background, "Nevra\nIlgazer");
    EXPECT_EQ(screen->flag->source(), "ufuk");
    EXPECT_EQ(screen->spawns, 1);
    EXPECT_EQ(screen->locks, 1);
}

TEST_F(CustomizePiecesTest, APricedPartyShowsItsPriceAndAFreeOneNone) {
    // The copy keeps the made-up price and currency out of the shared contents, which the other
    // tests read too.
    JsonNode priced = ContentsData::json()["parties"]["KLP"].deepCopy();
    priced["price"] = 50;
    priced["currency"] = "budget";
    RealPartyItem* line = RealPartyItem::create(*ui)->init(screen, 2, priced);
    EXPECT_TRUE(line->priceArea->activeSelf());
    EXPECT_EQ(line->priceText->text(), "50");
    EXPECT_TRUE(line->budgetIcon->gameObject().activeSelf());
    EXPECT_FALSE(line->goldIcon->gameObject().activeSelf());
    EXPECT_FALSE(line->selectedIcon->activeSelf());

    // With "o" set the price of 50 is still in the node, yet the line must not show it.
    priced["o"] = true;
    RealPartyItem* free = RealPartyItem::create(*ui)->init(screen, 2, priced);
    EXPECT_FALSE(free->priceArea->activeSelf());
    // Sizes are only settled by a layout pass, so one is forced before the rectangles are read.
    engine::UiSystem::layoutNow();
    const engine::Rect logo = engine::UiFactory::rect(free->insideImage->gameObject()).rect();
    const engine::Rect whole = engine::UiFactory::rect(free->gameObject()).rect();
    // Without a price area the picture fills the line except for the padding, which is taken off
    // once on each side and so twice per dimension.
    EXPECT_FLOAT_EQ(logo.width, whole.width - 2 * RealPartyItem::kFreePadding);
    EXPECT_FLOAT_EQ(logo.height, whole.height - 2 * RealPartyItem::kFreePadding);

    free->setState(true);
    EXPECT_TRUE(free->selectedIcon->activeSelf());
    // Calls the handler directly. The 2 expected below is the position given to init(), and snapTo
    // has to arrive as false.
    free->onClick();
    EXPECT_EQ(screen->selectedParty, 2);
    EXPECT_FALSE(screen->snapped);
    EXPECT_EQ(screen->flag->source(), "kalkan");
}

TEST_F(CustomizePiecesTest, AShownPriceIsChargedOnceWhenChosenAndAFreePartyCostsNothing) {
    newGame();
    const int gold = Stocks::gold();
    const JsonNode aup = ContentsData::json()["parties"]["AUP"];
    ASSERT_TRUE(RealPartyItem::showsPrice(aup));
    // Makes sure the party can be paid for whatever a new game starts with. The balance is read
    // again afterwards, because the checks compare against the amount after this top-up.
    if (gold < aup["price"].i()) Stocks::setGold(aup["price"].i() + 5);
    const int before = Stocks::gold();
    EXPECT_TRUE(RealPartyItem::charge(aup));
    EXPECT_EQ(Stocks::gold(), before - aup["price"].i());
    // A free party also answers true, since true means the choice may go ahead and not that gold
    // was taken. The balance must stay where the first charge left it.
    EXPECT_TRUE(RealPartyItem::charge(ContentsData::json()["parties"]["BYP"]));
    EXPECT_EQ(Stocks::gold(), before - aup["price"].i());
    // One gold short is the nearest failing case: the charge is refused and nothing is deducted,
    // not even the part that could be paid.
    Stocks::setGold(aup["price"].i() - 1);
    EXPECT_FALSE(RealPartyItem::charge(aup));
    EXPECT_EQ(Stocks::gold(), aup["price"].i() - 1);
}

TEST_F(CustomizePiecesTest, ThePartyPanelShowsTheDocumentAndStoresWhatIsTyped) {
    customised("Ayşe Deniz");
    // Has to be set before generateFromJson(), which fills the panel from the current game.
    CurrentGame::setPartySlotData("colorBgr", 2);
    PartyCreator* panel = PartyCreator::create(*ui);
    panel->generateFromJson();
    EXPECT_EQ(panel->partyNameText->text(), "Yeni Ufuk Partisi");
    EXPECT_EQ(panel->partyShortNameFlagText->text(), "YUP");
    const engine::Color bgr = ContentsData::json()["custom-party-colors"][2].color();
    // The disc takes its colour from the entry that colorBgr names, entry 2 here, and not from a
    // colour stored in the game itself.
    EXPECT_EQ(GameObject::find("Canvas/Screen/PartyCreator/logoDisc")->getComponent<engine::Image>()->color(), bgr);
    EXPECT_TRUE(GameObject::find("Canvas/Screen/PartyCreator/logoDisc/logo")->getComponent<engine::Image>()->sprite);

    // The field is emptied first so that the typed letters are the whole value. The tap gives it
    // the focus, and return ends the edit, after which the name is stored and both labels follow.
    panel->inputPartyShortName->setText("");
    tap("Canvas/Screen/PartyCreator/inputPartyShortName");
    // Three letters but four bytes in UTF-8, so this also covers typing a letter outside ASCII.
    type("ÇAP");
    key("return");
    EXPECT_EQ(CurrentGame::partyShortName(), "ÇAP");
    EXPECT_EQ(panel->partyShortNameText->text(), "ÇAP");
    EXPECT_EQ(panel->partyShortNameFlagText->text(), "ÇAP");
    // The long name goes through the panel's own methods instead of key presses. Ending the edit
    // is the step after which the game is expected to hold it.
    panel->setPartyName("Çağdaş Adalet Partisi");
    panel->onPartyNameEndEdit();
    EXPECT_EQ(CurrentGame::partyName(), "Çağdaş Adalet Partisi");
}

}  // namespace
}  // namespace vorn::test
