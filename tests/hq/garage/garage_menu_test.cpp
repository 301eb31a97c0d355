// The garage menu through the real pointer path: vehicles and parts bought by taps charge
// their price once; the convoy counts are the ones the road trip reads; a part tried on and
// not bought never reaches a save; the convoy limit refuses without asking.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"
#include "hq/garage/bus_try_on.h"
#include "ui/garage_catalogue.h"
#include "hq/garage/vehicle_hq.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/garage_effects.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/rule_hooks.h"
#include "state/stocks.h"
#include "tests/hq/garage/garage_fixture.h"

namespace vorn::test {
namespace {

using engine::GameObject;

// The helpers look at one purchase from three sides: the saved game's slots, the objects standing
// in the hall, and the price tags in the open menu. Tests compare the sides, because a part being
// tried on shows on the bus while the saved slots must still name the old one.
class GarageMenuTest : public GarageTest {
protected:
    // Fetched anew on each call, so it follows the game when newGame() or setJson() replaces it.
    // The node shares the game's data: an assignment through it, as in slots()["engine"] = ...,
    // changes the document itself.
    static JsonNode slots() { return CurrentGame::HQ()["garage"]["bus"]["slots"]; }
    // Counts direct children that carry a VehicleHq and skips those already on their way out,
    // which may still be listed under the root.
    static int vehiclesUnder(const engine::Handle<GameObject>& root) {
        int n = 0;
        for (GameObject* child : root->children()) n += child->getComponent<VehicleHq>() && !child->isDestroying() ? 1 : 0;
        return n;
    }
    // The part the first bus of the garage wears on that mount.
    static std::string fitted(const char* mount) {
        // Needs a loaded headquarters with at least one bus, since front() on an empty list is
        // undefined.
        GameObject* bus = hq().busRoot->children().front();
        GameObject* at = bus->findChild(mount);
        // A missing or bare mount gives an empty string, so a comparison fails with a readable
        // value instead of crashing.
        return at && !at->children().empty() ? at->children().front()->name() : std::string();
    }
    // False also when the item's line is not there at all, so its category has to be open for the
    // answer to mean anything.
    static bool priceShown(const std::string& var) {
        return exists(std::string(kMenu) + "items/item_" + var + "/priceArea");
    }
};

// The three purchases run one after another in a single game and a single visit to the menu, so
// the expected values are taken relative to the state before each tap.
TEST_F(GarageMenuTest, VehiclesBoughtByTapsChargeOnceAndTheRoadTripCountsThem) {
    openGarageMenu();
    openCategory("convoy");
    struct Case {
        const char* var;
        const char* info;
        int price;
        int (*count)();
        // A pointer to member, resolved through hq() when the vehicles are counted, so the table
        // holds no scene object itself.
        engine::Handle<GameObject> HQ::*root;
    };
    const Case cases[] = {
        {"convoy.police", "GARAGE_ADD_POLICE_INFO", 60, GarageEffects::policeCount, &HQ::policeRoot},
        {"convoy.guard", "GARAGE_ADD_GUARD_INFO", 50, GarageEffects::guardsCount, &HQ::guardsRoot},
        {"convoy.bus", "GARAGE_ADD_BUS_INFO", 120, GarageEffects::busCount, &HQ::busRoot},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.var);
        const int budget = Stocks::budget();
        // Read before the tap because the starting counts differ: a fresh game already has a bus
        // under busRoot, while the police cars start from none.
        const int count = c.count();
        tapItem(c.var);
        ASSERT_TRUE(exists(kBuyOk));
        EXPECT_EQ(c.count(), count) << "nothing changes before the answer";
        EXPECT_EQ(text(std::string(kMenu) + "infoPanel/infoText"), Lang::text(c.info));
        answer(kBuyOk);
        seconds(0.5f);
        EXPECT_EQ(Stocks::budget(), budget - c.price);
        EXPECT_EQ(c.count(), count + 1);
        // The stored count and the vehicles standing in the hall have to grow together; a count
        // without its vehicle would pass the check above.
        EXPECT_EQ(vehiclesUnder(hq().*c.root), count + 1);
        // The vehicle is bought again each time: its price stays.
        EXPECT_TRUE(priceShown(c.var));
    }
    // A cancelled offer takes nothing.
    const int budget = Stocks::budget();
    // The loop bought one police car, so the count has to stay 1 after this second offer is turned
    // down.
    tapItem("convoy.police");
    answer(kBuyCancel);
    EXPECT_EQ(Stocks::budget(), budget);
    EXPECT_EQ(GarageEffects::policeCount(), 1);
    // The road trip spends an escort from the same count.
    GarageEffects::usePolice();
    // Read through HQ instead of GarageEffects: the one car bought above is spent, 1 - 1 = 0, and
    // both have to see the same number.
    EXPECT_EQ(HQ::policeCount(), 0);
}

TEST_F(GarageMenuTest, AFullConvoyRefusesWithItsMessageAndAsksNothing) {
    struct Case {
        const char* var;
        const char* vehicle;
        const char* limit;
        const char* message;
    };
    for (const Case& c : {Case{"convoy.bus", "bus", "maxBusCount", "MAX_BUS_LIMIT_MESSAGE"},
                          Case{"convoy.police", "police", "maxPoliceCount", "MAX_POLICE_LIMIT_MESSAGE"},
                          Case{"convoy.guard", "guards", "maxGuardCount", "MAX_GUARD_LIMIT_MESSAGE"}}) {
        SCOPED_TRACE(c.var);
        const int limit = ContentsData::commonParams()[c.limit].i();
        // With a limit of 0 the convoy would count as full without a vehicle, and the refusal
        // would prove little.
        ASSERT_GT(limit, 0);
        // Written straight into the document before the menu opens, because openGarageMenu() loads
        // the headquarters again and builds it from this count.
        CurrentGame::HQ()["garage"][c.vehicle]["count"] = limit;
        const int budget = Stocks::budget();
        openGarageMenu();
        openCategory("convoy");
        tapItem(c.var);
        EXPECT_EQ(text(kMessage), Lang::text(c.message));
        // The refusal has to come before the price question, so no purchase dialog may stand
        // beside the message.
        EXPECT_FALSE(exists(kBuyOk));
        EXPECT_EQ(Stocks::budget(), budget);
        EXPECT_EQ(CurrentGame::HQ()["garage"][c.vehicle]["count"].i(), limit);
    }
}

// Follows a tried-on part through the three ways an offer can meet the rest of the game: a save
// while it is open, a cancel, and a reload of the screen with no answer given.
TEST_F(GarageMenuTest, ATriedOnEngineIsNeverSavedAndCancellingPutsTheOldOneBack) {
    openGarageMenu();
    openCategory("engine");
    ASSERT_EQ(slots()["engine"].str(), "bus.engine1");
    tapItem("bus.engine2");
    ASSERT_TRUE(exists(kBuyOk));
    EXPECT_EQ(fitted("Parts/Engine"), "bus.engine2") << "the bus wears it while the offer is open";
    // A save in the background while it is tried on, then the game read back as a restart does.
    RuleHooks::save();
    Permanent::saveActiveGameToSlot();
    // Noted before the game is replaced below, so that the load reads the slot just written.
    const int slot = CurrentGame::gameIdDB();
    {
        // A deep copy keeps the running game apart from the load. Putting it back afterwards lets
        // the test go on to cancel the offer that is still open on screen.
        const JsonNode stored = CurrentGame::json().deepCopy();
        CurrentGame::loadFromSlot(slot);
        // The bus wears bus.engine2 at this moment, yet the save has to name the engine that was
        // paid for.
        EXPECT_EQ(CurrentGame::HQ()["garage"]["bus"]["slots"]["engine"].str(), "bus.engine1");
        CurrentGame::setJson(stored);
    }
    answer(kBuyCancel);
    EXPECT_FALSE(BusTryOn::active());
    EXPECT_EQ(fitted("Parts/Engine"), "bus.engine1");

    // An offer left open when the screen goes takes its try-on with it.
    tapItem("bus.engine3");
    ASSERT_TRUE(BusTryOn::active());
    // Loading the headquarters again removes the open dialog without either button being pressed,
    // so the clean-up cannot depend on an answer.
    loadHq();
    EXPECT_FALSE(BusTryOn::active());
    EXPECT_EQ(fitted("Parts/Engine"), "bus.engine1");
    EXPECT_EQ(slots()["engine"].str(), "bus.engine1");
    // The second engine in the content's list must not have become owned through any of the steps
    // above.
    EXPECT_FALSE(CurrentGame::isOwned(ContentsData::json()["garage"]["bus"]["engine"]["items"][1]));
}

TEST_F(GarageMenuTest, ABoughtPartStaysAndLosesItsPriceForThisGameOnly) {
    openGarageMenu();
    openCategory("engine");
    const int budget = Stocks::budget();
    ASSERT_TRUE(priceShown("bus.engine2"));
    tapItem("bus.engine2");
    answer(kBuyOk);
    EXPECT_EQ(Stocks::budget(), budget - 150);
    EXPECT_EQ(slots()["engine"].str(), "bus.engine2");
    EXPECT_EQ(fitted("Parts/Engine"), "bus.engine2");
    // The effect is read from the fitted engine, so it shows that the purchase reaches the game's
    // rules and not just the bus's looks.
    EXPECT_FLOAT_EQ(HQ::busEngineEffect(), 1.1f);
    EXPECT_FALSE(priceShown("bus.engine2"));
    // Owned now: choosing the first engine and back costs nothing.
    tapItem("bus.engine1");
    EXPECT_EQ(slots()["engine"].str(), "bus.engine1");
    tapItem("bus.engine2");
    // An owned part is fitted by the tap itself. The budget stays at 150 below the start, so the
    // engine was charged once although it was fitted twice.
    EXPECT_FALSE(exists(kBuyOk));
    EXPECT_EQ(slots()["engine"].str(), "bus.engine2");
    EXPECT_EQ(Stocks::budget(), budget - 150);

    // Another game owns it no more.
    newGame();
    openGarageMenu();
    openCategory("engine");
    // The content is the same as before, so the returning price shows that ownership belongs to
    // the game and not to the content's item.
    EXPECT_TRUE(priceShown("bus.engine2"));
    EXPECT_EQ(slots()["engine"].str(), "bus.engine1");
}

TEST_F(GarageMenuTest, EachPurchaseIsReportedOnceAndWhatIsNotBoughtIsNot) {
    recordAnalytics();
    // Enough for the four purchases, 60 + 50 + 120 + 150 = 380, so none of them is missing from
    // the report for lack of money.
    Stocks::setBudget(10000);
    openGarageMenu();
    openCategory("convoy");
    tapItem("convoy.police");
    answer(kBuyCancel);
    for (const char* var : {"convoy.police", "convoy.guard", "convoy.bus"}) {
        tapItem(var);
        answer(kBuyOk);
    }
    openCategory("engine");
    tapItem("bus.engine3");
    answer(kBuyCancel);
    tapItem("bus.engine2");
    answer(kBuyOk);
    // Owned: choosing it again buys nothing.
    tapItem("bus.engine1");
    tapItem("bus.engine2");
    // The order counts in the comparison. Convoy purchases carry no "var", which reported() turns
    // into an empty string; the engine names the part bought.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"garage_add_police", ""},
        {"garage_add_guard", ""},
        {"garage_add_bus", ""},
        {"garage_bus_buy_engine", "bus.engine2"},
    };
    // Compares the complete list, so an event from a cancelled offer, or a second one for the same
    // purchase, fails here.
    EXPECT_EQ(reported(), expected);
}

// The offer opens although 10 does not cover the price of 150; the refusal comes after OK, and by
// then the engine is already on the bus and has to come off again.
TEST_F(GarageMenuTest, WithTooLittleMoneyTheWalletAsksAndThePartComesOff) {
    Stocks::setBudget(10);
    openGarageMenu();
    openCategory("engine");
    tapItem("bus.engine2");
    answer(kBuyOk);
    EXPECT_EQ(text(kMessage), Lang::text("NOT_ENOUGH_BUDGET"));
    EXPECT_EQ(Stocks::budget(), 10);
    EXPECT_EQ(slots()["engine"].str(), "bus.engine1");
    EXPECT_EQ(fitted("Parts/Engine"), "bus.engine1");
}

TEST_F(GarageMenuTest, ANewBusWearsTheFirstPartsAndOnesTheContentLostAreSkipped) {
    loadHq();
    EXPECT_EQ(slots()["skin"].str(), "bus.skin.byp");
    EXPECT_EQ(slots()["engine"].str(), "bus.engine1");
    EXPECT_EQ(slots()["music"].str(), "bus.music1");
    EXPECT_EQ(slots()["roof"].str(), "bus.roof.none");
    // The convoy is a category of the menu like the engine, but its entries add vehicles, so
    // filling the slots has to pass it over.
    EXPECT_FALSE(slots().HasField("convoy")) << "the convoy's buttons are no part";

    // Three cases in one load: an unknown part in a known slot, an unknown slot, and a valid part
    // that has to be fitted in spite of the other two.
    slots()["engine"] = "bus.engine9";
    slots()["wings"] = "bus.wings.gold";
    slots()["music"] = "bus.music3";
    // Has to exist before loadHq(), which writes the two lines looked for below.
    engine::LogCapture log;
    loadHq();
    EXPECT_TRUE(log.contains("the content no longer has the part \"bus.engine9\""));
    EXPECT_TRUE(log.contains("\"wings\", which the content no longer has"));
    EXPECT_EQ(fitted("Parts/Music"), "bus.music3");
    EXPECT_EQ(slots()["engine"].str(), "bus.engine9") << "the document is left as it was";
}

TEST_F(GarageMenuTest, ACustomPartysBusTakesTheCustomListsAndItsGeneratedSkins) {
    CurrentGame::setPartyShortName("OZP");
    ASSERT_TRUE(CurrentGame::isCustomParty());
    // Emptied so that the fill has to choose afresh, this time from the custom party's lists.
    CurrentGame::HQ()["garage"]["bus"]["slots"] = JsonNode::object();
    GarageCatalogue::fillEmptySlots();
    EXPECT_EQ(slots()["skin"].str(), "bus.skin.custom1");
    const JsonNode paint = GarageCatalogue::categories()["skin"];
    EXPECT_EQ(GarageCatalogue::itemsOf("skin", paint).count(), ContentsData::json()["customParty"]["skins"].count());

    // The second generated skin on the body, as its "skinId" says; one out of range paints nothing.
    CurrentGame::customBusTextures = {engine::Texture::solid(engine::Color::white()), engine::Texture::solid(engine::Color::black())};
    // bus.skin.custom2 stands for index 1 of the textures, the black one; two different textures
    // make a mix-up with index 0 visible.
    slots()["skin"] = "bus.skin.custom2";
    VehicleHq* bus = VehicleHq::spawnBus(nullptr);
    ASSERT_NE(bus->vehicleMaterial(), nullptr);
    EXPECT_EQ(bus->vehicleMaterial()->texture, CurrentGame::customBusTextures[1]);
    // One texture is left, so index 1 is now out of range. initBus() paints the same bus again and
    // has to clear the old texture instead of keeping it.
    CurrentGame::customBusTextures.resize(1);
    bus->initBus();
    EXPECT_EQ(bus->vehicleMaterial()->texture, nullptr);
}

}  // namespace
}  // namespace vorn::test
