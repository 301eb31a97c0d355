// Building, replacing and tearing down rooms as a player does: a tap on a free slot, its
// menu, the choice of a room, the employee chooser, the confirmation.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "hq/building/floor_hq.h"
#include "hq/building/room_hq.h"
#include "hq/rooms/room_works.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/score_utils.h"
#include "tests/hq/hq_fixture.h"

namespace vorn::test {
namespace {

// Paths of objects in the canvas hierarchy. The ones ending in a slash are prefixes to which a
// child's name is added; the others are complete.
constexpr const char* kDialog = "Canvas/AddRoomDialog/insideBgr/";
constexpr const char* kLines = "Canvas/AddRoomDialog/insideBgr/roomList/viewport/roomItemContents/";
constexpr const char* kMessage = "Canvas/MessageDialog/insideBgr/messageText";
constexpr const char* kOk = "Canvas/MessageDialog/insideBgr/buttons/okButton";
constexpr const char* kChooser = "Canvas/SelectVicePresidentDialog/insideBgr/buttons/";

// Starts each test in a loaded headquarters with a budget of 1000. The helpers act through taps
// and read back both the scene, with room(), and the game's stored data, with slot(), because a
// build has to change the two together.
class AddRoomDialogTest : public HqTest {
protected:
    // The budget is set after newGame() and before the headquarters loads, so the scene starts out
    // with the 1000 in place.
    void SetUp() override {
        HqTest::SetUp();
        newGame();
        CurrentGame::setBudget(1000);
        loadHq();
    }
    // Searches by slot id and skips empty pointers. Tests call it again after each build or
    // removal instead of keeping the reference, since the room in a slot changes.
    static RoomHq& room(int floor, int slotId) {
        for (const auto& r : hq().floors()[static_cast<size_t>(floor)]->rooms()) {
            if (r && r->id == slotId) return *r;
        }
        // Marks the test as failed but lets it run on, so some valid room must still be returned
        // as the reference.
        ADD_FAILURE() << "no room in slot " << slotId;
        return *hq().presidentRoom;
    }
    static JsonNode slot(int floor, int slotId) { return CurrentGame::HQ()["floors"][floor]["slots"][slotId]; }
    // Taps the room and its menu button.
    void menu(int floor, int slotId, const char* action) {
        click(screenOfRoom(room(floor, slotId).gameObject()));
        seconds(0.4f);
        // Checks that the tap selected this very room before its menu is used. A failed ASSERT
        // leaves only menu(); the calling test goes on.
        ASSERT_EQ(hq().activeRoom.get(), &room(floor, slotId));
        tap(std::string("Canvas/Screen/bottomPanelRoot/") + action);
        seconds(0.5f);
    }
    // Selects the line first because OK is hidden until there is a choice. What follows OK depends
    // on the kind: the room is built, an employee chooser opens or a message appears.
    void choose(const char* kind) {
        tap(std::string(kLines) + "RoomDialogItem_" + kind);
        tap(std::string(kDialog) + "okButton");
        seconds(0.5f);
    }
    // Read from the loaded content, so the budget checks follow the data when a price changes.
    static int price(const char* kind) { return ContentsData::json()["HQ"]["buildings"][kind]["price"].i(); }
};

TEST_F(AddRoomDialogTest, ARoomIsChosenPaidOnceAndBuiltInTheSlot) {
    menu(1, 2, "AddRoom");
    ASSERT_TRUE(exists("Canvas/AddRoomDialog"));
    // OK waits for a choice; the line tells what the room does, costs and has.
    EXPECT_FALSE(exists(std::string(kDialog) + "okButton"));
    const std::string line = std::string(kLines) + "RoomDialogItem_anket/";
    EXPECT_EQ(text(line + "countText"), Lang::text("SUM_OF_ROOM") + "0/3");
    EXPECT_EQ(text(line + "priceArea/priceText"), "120");
    EXPECT_EQ(text(line + "salaryArea/salaryText"), Lang::text("ROOM_DAILY_SALARY", {5}));
    // The slot's partner is free too, so a double room is on offer here.
    EXPECT_TRUE(exists(std::string(kLines) + "RoomDialogItem_halkla"));

    tap(std::string(kLines) + "RoomDialogItem_anket");
    tap(std::string(kDialog) + "okButton");
    // The second tap on OK is deliberate: the checks below expect the price to be taken once,
    // leaving 880 of 1000 at the 120 shown on the line.
    tap(std::string(kDialog) + "okButton");
    seconds(0.6f);
    EXPECT_FALSE(exists("Canvas/AddRoomDialog"));
    EXPECT_EQ(CurrentGame::budget(), 1000 - price("anket"));
    // The amount spent is also recorded in the score data, as the price and not as a count of
    // rooms.
    EXPECT_EQ(ScoreUtils::scoresData()["addRoom"].i(), price("anket"));
    EXPECT_EQ(slot(1, 2)["prefab"].str(), "anket");
    EXPECT_EQ(room(1, 2).kind, "anket");
    // Building ends the selection, so the next menu() has to tap a room again.
    EXPECT_FALSE(hq().activeRoom);
    // Its staff are at work.
    EXPECT_EQ(room(1, 2).people().size(), 1u);
}

TEST_F(AddRoomDialogTest, TheVicePresidentsRoomAsksForTheVicePresidentFirst) {
    menu(1, 0, "AddRoom");
    choose("yardimci");
    ASSERT_TRUE(exists("Canvas/SelectVicePresidentDialog"));
    // Nobody chosen: nothing built, nothing paid, the choice of rooms still open.
    tap(std::string(kChooser) + "cancelButton");
    seconds(0.6f);
    EXPECT_TRUE(exists("Canvas/AddRoomDialog"));
    EXPECT_EQ(CurrentGame::budget(), 1000);
    EXPECT_EQ(slot(1, 0)["prefab"].str(), "empty");

    // OK alone is enough here: cancelling the chooser has kept the room kind selected in the
    // dialog below.
    tap(std::string(kDialog) + "okButton");
    seconds(0.5f);
    // Steps on from the first candidate, so that vice_2 in the saved game proves the choice was
    // used and not a default.
    tap("Canvas/SelectVicePresidentDialog/insideBgr/rightButton");
    tap(std::string(kChooser) + "selectButton");
    seconds(0.8f);
    EXPECT_FALSE(exists("Canvas/AddRoomDialog"));
    EXPECT_EQ(CurrentGame::budget(), 1000 - price("yardimci"));
    EXPECT_EQ(CurrentGame::vicePresident()["id"].str(), "vice_2");
    EXPECT_EQ(room(1, 0).kind, "yardimci");
    // The chosen vice president stands at the desk.
    ASSERT_EQ(room(1, 0).people().size(), 1u);
    EXPECT_EQ(room(1, 0).people().front()->name(), "vice_2");
    // Two levels up there must be something other than the "people" node, which is how the test
    // tells that the person was placed at the desk.
    EXPECT_NE(room(1, 0).people().front()->parent()->parent()->name(), "people");
}

TEST_F(AddRoomDialogTest, AKindWhoseEmployeesTheContentLacksSaysSoAndBuildsNothing) {
    // Edits the loaded content so that this kind asks for an employee type with no candidates. It
    // is done before the dialog opens.
    ContentsData::json()["HQ"]["buildings"]["anket"]["selectEmployee"] = "pollster";
    menu(1, 2, "AddRoom");
    choose("anket");
    EXPECT_EQ(text(kMessage), Lang::text("NO_EMPLOYEE_TO_SELECT"));
    // The message lies over the room dialog and is closed first; the dialog below must have stayed
    // open.
    tap(kOk);
    seconds(0.5f);
    EXPECT_TRUE(exists("Canvas/AddRoomDialog"));
    EXPECT_EQ(CurrentGame::budget(), 1000);
    EXPECT_EQ(slot(1, 2)["prefab"].str(), "empty");
}

TEST_F(AddRoomDialogTest, WithoutTheBudgetNothingIsBuilt) {
    // One below the price is the tightest case that must be refused, and the budget has to remain
    // exactly at that value.
    CurrentGame::setBudget(price("anket") - 1);
    menu(1, 2, "AddRoom");
    choose("anket");
    EXPECT_EQ(text(kMessage), Lang::text("NOT_ENOUGH_BUDGET"));
    EXPECT_EQ(CurrentGame::budget(), price("anket") - 1);
    EXPECT_EQ(slot(1, 2)["prefab"].str(), "empty");
    EXPECT_TRUE(exists("Canvas/AddRoomDialog"));
}

TEST_F(AddRoomDialogTest, TearingDownAsksRefundsNothingAndFreesTheSlotForAnotherRoom) {
    menu(1, 1, "AddRoom");
    choose("hukuk");
    // Takes the first candidate on offer without paging, which is lawyer_1 in the check below.
    tap(std::string(kChooser) + "selectButton");
    seconds(0.8f);
    ASSERT_EQ(RoomWorks::hired("lawyer")["id"].str(), "lawyer_1");
    // Taken once the price has been paid. Tearing down must leave this amount as it is, and the
    // second room is paid from it.
    const int afterBuilding = CurrentGame::budget();

    menu(1, 1, "removeRoom");
    EXPECT_EQ(text(kMessage), Lang::text("CONFIRM_DELETE_ROOM"));
    // The removal waits for this confirmation; opening the message does not clear the slot by
    // itself.
    tap(kOk);
    seconds(0.5f);
    EXPECT_EQ(slot(1, 1)["prefab"].str(), "empty");
    EXPECT_EQ(room(1, 1).kind, "empty");
    EXPECT_EQ(CurrentGame::budget(), afterBuilding);
    // Removing the room also ends the employment of the lawyer who was chosen for it.
    EXPECT_FALSE(RoomWorks::hired("lawyer").exists());

    // Another kind in the same slot, paid again.
    menu(1, 1, "AddRoom");
    // This kind needs no employee, so the room stands as soon as choose() returns.
    choose("medya");
    EXPECT_EQ(room(1, 1).kind, "medya");
    EXPECT_EQ(CurrentGame::budget(), afterBuilding - price("medya"));
}

}  // namespace
}  // namespace vorn::test
