/*
 * Runs room building, tearing down and hiring through RoomWorks and reads the outcome back from
 * the game's JSON. Each test starts on a new game, so the floors begin in the same state. The
 * helpers look floors, slots and employees up by index or id, and the tests check the slot fields,
 * the room counts and the hired employees after each step.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "hq/rooms/room_works.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/support/game_fixture.h"

namespace vorn::test {
namespace {

class RoomWorksTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame();
    }
    // Looked up from the current game on each call, so a check made after build or tearDown sees
    // the slot as it is by then.
    static JsonNode floor(int i) { return CurrentGame::HQ()["floors"][i]; }
    static JsonNode slot(int f, int s) { return floor(f)["slots"][s]; }
    static bool offered(int width, const char* kind) {
        const auto kinds = RoomWorks::offeredKinds(width);
        return std::find(kinds.begin(), kinds.end(), kind) != kinds.end();
    }
    static JsonNode employee(const char* id) { return ContentsData::json()["HQ"]["employee"][id]; }
};

TEST_F(RoomWorksTest, OffersOnlyWhatFitsTheSlotAndIsNotBuiltToItsMaximum) {
    // Never the building's own kinds; a double-width kind only where both slots are free.
    EXPECT_FALSE(offered(2, "baskan"));
    EXPECT_FALSE(offered(2, "empty"));
    EXPECT_TRUE(offered(2, "halkla"));
    EXPECT_FALSE(offered(1, "halkla"));
    EXPECT_TRUE(offered(1, "hukuk"));
    // The legal office may stand once.
    RoomWorks::build(floor(1), 0, "hukuk");
    EXPECT_FALSE(offered(1, "hukuk"));
    EXPECT_TRUE(offered(1, "anket"));
}

TEST_F(RoomWorksTest, ADoubleRoomReservesItsPartnerAndFreesItWhenTornDown) {
    RoomWorks::build(floor(1), 3, "halkla");
    EXPECT_EQ(slot(1, 3)["prefab"].str(), "halkla");
    EXPECT_EQ(slot(1, 2)["prefab"].str(), "empty");
    EXPECT_TRUE(slot(1, 2)["reserved"].b());
    // The room takes up two slots but counts once, since the reserved partner keeps "empty" as its
    // prefab.
    EXPECT_EQ(CurrentGame::getRoomCount("halkla"), 1);

    RoomWorks::tearDown(floor(1), 3);
    EXPECT_EQ(slot(1, 3)["prefab"].str(), "empty");
    // The flag has to be gone, not merely false.
    EXPECT_FALSE(slot(1, 2).HasField("reserved"));
    EXPECT_EQ(CurrentGame::getRoomCount("halkla"), 0);
}

TEST_F(RoomWorksTest, ARoomBuiltWhereAnotherWasTornDownStartsBare) {
    RoomWorks::build(floor(1), 1, "anket");
    JsonNode furnished = JsonNode::object();
    furnished["desk"]["var"] = "anket.desk.walnut";
    // The node returned by slot() stands for the game's own data, so this assignment furnishes the
    // real slot. Without that, the checks for missing interiors below would prove nothing.
    slot(1, 1)["interiors"] = furnished;
    RoomWorks::tearDown(floor(1), 1);
    EXPECT_FALSE(slot(1, 1).HasField("interiors"));
    RoomWorks::build(floor(1), 1, "medya");
    EXPECT_EQ(slot(1, 1)["prefab"].str(), "medya");
    EXPECT_FALSE(slot(1, 1).HasField("interiors"));
}

TEST_F(RoomWorksTest, EmployeesOfTwoKindsAreKeptApartAndLeaveOnlyWithTheirOwnRoom) {
    RoomWorks::build(floor(1), 0, "yardimci");
    RoomWorks::hire(employee("vice_3"));
    RoomWorks::build(floor(1), 1, "hukuk");
    RoomWorks::hire(employee("lawyer_2"));
    EXPECT_EQ(CurrentGame::vicePresident()["id"].str(), "vice_3");
    // Rooms and employees go by different names: the lawyer belongs to the "hukuk" room, the vice
    // president to "yardimci".
    EXPECT_EQ(RoomWorks::hired("lawyer")["id"].str(), "lawyer_2");
    // A copy: the content's employee is not the game's.
    EXPECT_FALSE(RoomWorks::hired("lawyer").sameAs(employee("lawyer_2")));

    // The lawyer's room goes first while the vice president's still stands, so a teardown that
    // cleared both employees would show here.
    RoomWorks::tearDown(floor(1), 1);
    EXPECT_FALSE(RoomWorks::hired("lawyer").exists());
    EXPECT_EQ(CurrentGame::vicePresident()["id"].str(), "vice_3");
    RoomWorks::tearDown(floor(1), 0);
    EXPECT_FALSE(CurrentGame::vicePresident().exists());
}

}  // namespace
}  // namespace vorn::test
