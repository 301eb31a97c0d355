// Furnishing the president's room as a player does: the catalogue's taps, the try-on and the
// purchase, pieces dragged on the room itself, the portrait wall's buttons, and what is kept
// across a restart.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "hq/building/room_hq.h"
#include "hq/rooms/interior_item.h"
#include "hq/rooms/interior_menu.h"
#include "hq/rooms/interior_object.h"
#include "hq/rooms/tablo_delete_button.h"
#include "party/resource_pictures.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/rule_hooks.h"
#include "state/save_slots.h"
#include "state/stocks.h"
#include "tests/hq/hq_fixture.h"

namespace vorn::test {
namespace {

constexpr const char* kMenu = "Canvas/Screen/interiorMenu/";
constexpr const char* kItems = "Canvas/Screen/interiorMenu/itemList/viewport/itemContents/InteriorItem_";
constexpr const char* kBuy = "Canvas/BuyDialog/insideBgr/buttons/";
constexpr const char* kMessage = "Canvas/MessageDialog/insideBgr/messageText";

class InteriorMenuTest : public HqTest {
protected:
    void SetUp() override {
        HqTest::SetUp();
        newGame();
        CurrentGame::setBudget(1000);
        Stocks::setGold(100);
    }
    static RoomHq& president() { return *hq().presidentRoom; }
    static JsonNode interiors() { return CurrentGame::HQ()["floors"][0]["slots"][0]["interiors"]; }
    void furnish() {
        click(screenOfRoom(president().gameObject()));
        seconds(0.4f);
        tap("Canvas/Screen/bottomPanelRoot/customizeRoom");
        seconds(0.8f);
        ASSERT_EQ(hq().menuType(), "interior");
        // The catalogue stands where the room's title was.
        EXPECT_TRUE(exists("Canvas/Screen/interiorMenu"));
        EXPECT_FALSE(exists("Canvas/Screen/bottomPanelTitle"));
    }
    void category(const char* id) {
        tap(std::string(kMenu) + "categoryContents/InteriorCategoryItem_" + id);
        frames(2);
    }
    void item(const std::string& var) { tap(kItems + var); seconds(0.5f); }
    static InteriorObject* piece(std::string_view slot, int nth = 0) {
        for (InteriorObject* p : president().furniture()) {
            if (p->slotName == slot && nth-- == 0) return p;
        }
        return nullptr;
    }
    // The saved game, read back as a restart reads it.
    void restart() {
        CurrentGame::loadFromSlot(CurrentGame::gameIdDB());
        loadHq();
    }
    static engine::Vector2 screenOfPiece(const InteriorObject& p) {
        const auto* box = p.gameObject().getComponent<engine::BoxCollider>();
        return screenOf(p.transform().transformPoint(box->center()));
    }
    static bool marked(const std::string& var) {
        return engine::GameObject::find(kItems + var)->getComponent<InteriorItem>()->state();
    }
    static std::shared_ptr<engine::Texture> wallTexture() { return president().editableMaterials[0][0]->material.texture; }
    static std::shared_ptr<engine::Texture> texture(const char* path) { return ResourcePictures::sprite(path)->texture; }
};

TEST_F(InteriorMenuTest, ATriedOnWallIsShownButOnlyKeptOnceBoughtAndPaidOnce) {
    loadHq();
    furnish();
    EXPECT_EQ(wallTexture(), texture("Interiors/Walls/cream"));
    category("wall");
    // The room's wall is marked and, owned, shows no price; the others do.
    EXPECT_TRUE(marked("baskan.wall.cream"));
    EXPECT_FALSE(marked("baskan.wall.sage"));
    EXPECT_FALSE(exists(std::string(kItems) + "baskan.wall.cream/priceArea"));
    EXPECT_TRUE(exists(std::string(kItems) + "baskan.wall.sage/priceArea"));

    item("baskan.wall.sage");
    ASSERT_TRUE(exists("Canvas/BuyDialog"));
    EXPECT_EQ(wallTexture(), texture("Interiors/Walls/sage"));
    // A save in the background while it is tried on keeps the wall the room has.
    RuleHooks::save();
    const auto saved = SaveSlots::read(CurrentGame::gameIdDB());
    ASSERT_TRUE(saved.document);
    EXPECT_EQ(saved.document->dump().find("sage"), std::string::npos);
    EXPECT_EQ(saved.document->dump().find("previewInterior"), std::string::npos);

    tap(std::string(kBuy) + "okButton");
    tap(std::string(kBuy) + "okButton");
    seconds(0.5f);
    EXPECT_EQ(CurrentGame::budget(), 980);
    EXPECT_EQ(interiors()["wall"]["var"].str(), "baskan.wall.sage");
    EXPECT_TRUE(Permanent::json()["owned"]["baskan.wall.sage"].b());
    EXPECT_FALSE(exists(std::string(kItems) + "baskan.wall.sage/priceArea"));
    EXPECT_TRUE(marked("baskan.wall.sage"));
    EXPECT_FALSE(marked("baskan.wall.cream"));
    restart();
    EXPECT_EQ(wallTexture(), texture("Interiors/Walls/sage"));
}

TEST_F(InteriorMenuTest, APreviewLeftUnansweredIsGoneAfterARestart) {
    loadHq();
    furnish();
    category("tablolar");
    item("tablo_landscape_1");
    ASSERT_NE(piece("tablolar", 1), nullptr) << "the landscape hangs while it is tried on";
    EXPECT_EQ(interiors()["tablolar"].count(), 1);
    RuleHooks::save();
    restart();
    EXPECT_EQ(piece("tablolar", 1), nullptr);
    EXPECT_EQ(interiors()["tablolar"].count(), 1);
    EXPECT_EQ(Stocks::gold(), 100);
}

TEST_F(InteriorMenuTest, ACancelledTryOnPutsTheRoomBack) {
    loadHq();
    furnish();
    category("desk");
    item("baskan.desk.walnut");
    tap(std::string(kBuy) + "cancelButton");
    seconds(0.5f);
    EXPECT_EQ(piece("desk")->gameObject().name(), "baskan.desk.classic");
    EXPECT_EQ(Stocks::gold(), 100);
    EXPECT_EQ(interiors()["desk"]["var"].str(), "baskan.desk.classic");
}

TEST_F(InteriorMenuTest, OnlyASlotThatMayStandEmptyIsEmptiedByATap) {
    loadHq();
    furnish();
    category("desk");
    item("baskan.desk.classic");
    EXPECT_TRUE(marked("baskan.desk.classic"));
    EXPECT_EQ(interiors()["desk"]["var"].str(), "baskan.desk.classic");

    Permanent::addOwned(std::string_view("baskan.plant.palm"), false);
    category("plant");
    item("baskan.plant.palm");
    ASSERT_NE(piece("plant"), nullptr);
    item("baskan.plant.palm");
    EXPECT_FALSE(marked("baskan.plant.palm"));
    EXPECT_FALSE(interiors().HasField("plant"));
    EXPECT_EQ(piece("plant"), nullptr);
}

TEST_F(InteriorMenuTest, ADraggedPieceKeepsItsPlaceAcrossARestart) {
    loadHq();
    furnish();
    InteriorObject* desk = piece("desk");
    ASSERT_NE(desk, nullptr);
    const engine::Vector3 before = desk->transform().localPosition();
    const engine::Vector2 from = screenOfPiece(*desk);
    const engine::Vector3 rig = camera().transform().position();
    mouseDrag(from, from + engine::Vector2{-120, 0}, 8);
    // The camera stood still while the desk moved.
    EXPECT_EQ(camera().transform().position(), rig);
    EXPECT_FALSE(InteriorMenu::selectedInterior);
    const float x = desk->transform().localPosition().x;
    EXPECT_LT(x, before.x - 1.0f);
    EXPECT_NEAR(interiors()["desk"]["px"].n(), x, 0.001f);
    restart();
    EXPECT_NEAR(piece("desk")->transform().localPosition().x, x, 0.001f);
}

TEST_F(InteriorMenuTest, APieceDroppedOnAnotherOrOutsideTheRoomGoesBack) {
    loadHq();
    furnish();
    InteriorObject* chair = piece("chair");
    InteriorObject* desk = piece("desk");
    ASSERT_TRUE(chair && desk);
    const engine::Vector3 stored = chair->transform().localPosition();
    // Down the screen is toward the front: the chair, pressed on its back above the desk, is
    // carried onto the desk and shows it.
    const engine::Vector2 from = screenOf(chair->transform().transformPoint({0, 1.12f, 0}));
    // The floor point under the pointer follows the pointer: carry it to the desk's depth.
    const engine::Ray ray = camera().cam->screenPointToRay(from);
    const float y = chair->transform().position().y;
    const engine::Vector3 grip = ray.origin + ray.direction * ((y - ray.origin.y) / ray.direction.y);
    const float toDesk = desk->transform().position().z - chair->transform().position().z;
    const engine::Vector2 onDesk = screenOf(grip + engine::Vector3{0, 0, toDesk});
    script_->press(next(), from);
    for (int i = 1; i <= 8; ++i) script_->move(next() + i, from + (onDesk - from) * (static_cast<float>(i) / 8));
    frames(10);
    ASSERT_EQ(InteriorMenu::selectedInterior.get(), chair);
    EXPECT_LT(chair->transform().localPosition().z, stored.z - 0.3f);
    EXPECT_TRUE(chair->collided());
    script_->release(next(), onDesk);
    frames(3);
    chair = piece("chair");
    EXPECT_NEAR(chair->transform().localPosition().z, stored.z, 0.001f);
    EXPECT_FALSE(interiors()["chair"].HasField("pz"));
    EXPECT_FALSE(chair->collided());

    // Far past the room's side wall: the chair waits at the edge, then goes back.
    const engine::Vector2 start = screenOf(chair->transform().transformPoint({0, 1.12f, 0}));
    script_->press(next(), start);
    for (int i = 1; i <= 8; ++i) script_->move(next() + i, start + engine::Vector2{110.0f * i, 0});
    frames(10);
    ASSERT_EQ(InteriorMenu::selectedInterior.get(), chair);
    EXPECT_NEAR(chair->transform().localPosition().x, chair->constraints.maxX, 0.001f);
    script_->release(next(), start + engine::Vector2{880, 0});
    frames(3);
    EXPECT_NEAR(piece("chair")->transform().localPosition().x, stored.x, 0.001f);
    EXPECT_FALSE(interiors()["chair"].HasField("px"));
}

TEST_F(InteriorMenuTest, TheLastFoundersPortraitStaysOnTheWall) {
    loadHq();
    furnish();
    auto deleteButton = [](int nth) {
        return piece("tablolar", nth)->gameObject().findChild("tabloDeleteButton");
    };
    ASSERT_TRUE(deleteButton(0)->activeSelf());
    click(screenOf(deleteButton(0)->transform().position()));
    seconds(0.5f);
    EXPECT_EQ(text(kMessage), Lang::text("MUST_HAVE_ONE_TAMORAK_AT_LEAST"));
    EXPECT_EQ(interiors()["tablolar"].count(), 1);
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    seconds(0.5f);

    // With a second founder on the wall, one may go.
    Permanent::addOwned(std::string_view("tablo_tamorak_2"), false);
    category("tablolar");
    item("tablo_tamorak_2");
    ASSERT_EQ(interiors()["tablolar"].count(), 2);
    click(screenOf(deleteButton(0)->transform().position()));
    seconds(0.5f);
    ASSERT_EQ(interiors()["tablolar"].count(), 1);
    EXPECT_EQ(interiors()["tablolar"][0]["var"].str(), "tablo_tamorak_2");

    // Leaving the mode keeps the new portrait where it hangs clear of the others.
    tap("Canvas/backButton");
    seconds(0.5f);
    EXPECT_EQ(hq().menuType(), "manage");
    EXPECT_TRUE(interiors()["tablolar"][0].HasField("px"));
    EXPECT_FALSE(deleteButton(0)->activeSelf());
}

TEST_F(InteriorMenuTest, NewPicturesHangClearOfTheOthersAndStayWhenTheModeEnds) {
    Permanent::addOwned(std::string_view("tablo_landscape_1"), false);
    Permanent::addOwned(std::string_view("tablo_landscape_2"), false);
    loadHq();
    furnish();
    category("tablolar");
    item("tablo_landscape_1");
    item("tablo_landscape_2");
    ASSERT_EQ(interiors()["tablolar"].count(), 3);
    const engine::Vector3 founder = piece("tablolar", 0)->transform().localPosition();
    for (int nth = 0; nth < 3; ++nth) {
        InteriorObject* picture = piece("tablolar", nth);
        EXPECT_FALSE(picture->collided()) << "picture " << nth;
        for (int other = 0; other < 3; ++other) EXPECT_FALSE(picture->overlaps(*piece("tablolar", other))) << nth << " on " << other;
        const engine::Vector3 at = picture->transform().localPosition();
        EXPECT_GE(at.x, picture->constraints.minX - 1e-4f);
        EXPECT_LE(at.x, picture->constraints.maxX + 1e-4f);
    }
    EXPECT_NEAR(piece("tablolar", 0)->transform().localPosition().x, founder.x, 1e-5f) << "the founder's portrait stays put";
    // Each a hair further back, so pictures dragged over each other never flicker.
    EXPECT_NEAR(piece("tablolar", 2)->transform().localPosition().z - piece("tablolar", 0)->transform().localPosition().z,
                0.02f, 1e-4f);
    const float secondX = piece("tablolar", 2)->transform().localPosition().x;
    tap("Canvas/backButton");
    seconds(0.5f);
    const JsonNode wall = interiors()["tablolar"];
    ASSERT_EQ(wall.count(), 3) << "pictures hung clear are kept";
    EXPECT_EQ(wall[0]["var"].str(), "tablo_tamorak_1");
    EXPECT_NEAR(wall[2]["px"].n(), secondX, 1e-4f);
}

TEST_F(InteriorMenuTest, FurnitureTheContentNoLongerHasIsLeftOutAndTheRestStands) {
    JsonNode desk = JsonNode::object();
    desk["var"] = "baskan.desk.gone";
    interiors().add("desk", desk);
    loadHq();
    EXPECT_EQ(piece("desk"), nullptr);
    EXPECT_NE(piece("chair"), nullptr);
    EXPECT_NE(piece("tablolar"), nullptr);
    // The room's own desk stands in, and the leader at it.
    EXPECT_TRUE(president().gameObject().findChild("inside")->findChild("desk")->activeSelf());
    EXPECT_EQ(president().people().size(), 1u);
}

}  // namespace
}  // namespace vorn::test
