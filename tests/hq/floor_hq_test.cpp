#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "hq/building/floor_hq.h"
#include "hq/building/hq_layout.h"
#include "engine/animation/animator.h"
#include "hq/building/room_hq.h"
#include "party/avatar/leader.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/hq/hq_fixture.h"

namespace vorn::test {
namespace {

JsonNode slot(const char* prefab, bool reserved = false) {
    JsonNode s = JsonNode::object();
    s["prefab"] = prefab;
    if (reserved) s["reserved"] = true;
    return s;
}

JsonNode floorOf(std::initializer_list<JsonNode> slots) {
    JsonNode floor = JsonNode::object();
    JsonNode list = JsonNode::array();
    for (const JsonNode& s : slots) list.add(s);
    floor["slots"] = list;
    return floor;
}

class FloorHqTest : public HqTest {
protected:
    // Three floors: the president's double room, a survey room and a room kind the content
    // does not know, two free slots of one pair, a double public-relations room on top.
    void prepare() {
        newGame();
        JsonNode floors = JsonNode::array();
        floors.add(floorOf({slot("baskan"), slot("empty", true), slot("anket"), slot("kasa")}));
        floors.add(floorOf({slot("empty"), slot("empty"), slot("empty"), slot("medya")}));
        floors.add(floorOf({slot("empty"), slot("hukuk"), slot("halkla"), slot("empty", true)}));
        CurrentGame::HQ()["floors"] = floors;
    }
    static RoomHq* roomIn(int floor, int slotId) {
        for (FloorHq* f : hq().floors()) {
            if (f->id != floor) continue;
            for (const auto& room : f->rooms()) {
                if (room && room->id == slotId) return room.get();
            }
        }
        return nullptr;
    }
};

TEST_F(FloorHqTest, BuildsEveryFloorAndRoomTheDocumentNames) {
    prepare();
    loadHq();
    ASSERT_EQ(hq().floorCount(), 3);
    // The facade sits 1.75 above the top of the third floor.
    EXPECT_FLOAT_EQ(hq().frontTransfom->transform().localPosition().y, 4.0f * 3 + 1.75f);
    EXPECT_NE(engine::GameObject::find("HQBuilding/floorsRoot/floor2"), nullptr);

    struct Case {
        int floor, slot;
        const char* kind;
        float x;  // where the room stands on its floor
        int slotType;
    };
    const Case cases[] = {
        {0, 0, "baskan", hq::kSlotX[0] - 4, 1},  // double width, shifted toward slot 1
        {0, 2, "anket", hq::kSlotX[2], 1},
        {0, 3, "empty", hq::kSlotX[3], 1},       // "kasa" is no content kind: a free slot
        {1, 0, "empty", hq::kSlotX[0], 2},       // its pair is free: a double room fits
        {1, 1, "empty", hq::kSlotX[1], 2},
        {1, 2, "empty", hq::kSlotX[2], 1},       // its partner holds a room
        {1, 3, "medya", hq::kSlotX[3], 1},
        {2, 2, "halkla", hq::kSlotX[2] - 4, 1},
        {2, 1, "hukuk", hq::kSlotX[1], 1},
        {2, 0, "empty", hq::kSlotX[0], 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.floor) + "/" + std::to_string(c.slot));
        RoomHq* room = roomIn(c.floor, c.slot);
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->kind, c.kind);
        EXPECT_FLOAT_EQ(room->transform().localPosition().x, c.x);
        EXPECT_FLOAT_EQ(room->transform().position().y, 4.0f * c.floor + hq::kRoomCentreY);
        EXPECT_EQ(room->gameObject().tag(), "room");
        if (room->kind == "empty") EXPECT_EQ(room->slotType, c.slotType);
    }
    // The slots covered by their partners' double rooms stay empty of objects.
    EXPECT_EQ(roomIn(0, 1), nullptr);
    EXPECT_EQ(roomIn(2, 3), nullptr);
    EXPECT_EQ(hq().presidentRoom.get(), roomIn(0, 0));
    // Every floor has its stair room.
    for (FloorHq* f : hq().floors()) EXPECT_EQ(f->connectorRoom->kind, "connector");
}

TEST_F(FloorHqTest, StaffStandInTheirRooms) {
    prepare();
    loadHq();
    // The president's room has the leader, the survey room its worker; a vice president's
    // room without a chosen vice president stands empty.
    ASSERT_EQ(roomIn(0, 0)->people().size(), 1u);
    EXPECT_EQ(roomIn(0, 0)->people().front()->name(), "Leader");
    ASSERT_EQ(roomIn(0, 2)->people().size(), 1u);
    engine::GameObject& worker = *roomIn(0, 2)->people().front();
    EXPECT_EQ(worker.name(), "staff_anket");
    // Each at the desk, at work: the room's animation set with its trigger, the leader seated.
    EXPECT_EQ(worker.parent()->parent()->name(), "mount");
    seconds(1.0f);
    Leader* staff = worker.getComponent<Leader>();
    ASSERT_NE(staff, nullptr);
    ASSERT_NE(staff->animator(), nullptr);
    EXPECT_EQ(staff->animator()->currentState(), "Work");
    EXPECT_EQ(roomIn(0, 0)->people().front()->getComponent<Leader>()->animator()->currentState(), "Sit");
}

TEST_F(FloorHqTest, APersonWithAPivotBoneIsMovedOntoIt) {
    JsonNode worker = ContentsData::json()["HQ"]["buildings"]["anket"]["people"][0];
    worker["pivotBone"] = "Hips";
    worker["px"] = 0.4f;
    prepare();
    loadHq();
    seconds(1.0f);
    Leader* staff = roomIn(0, 2)->people().front()->getComponent<Leader>();
    ASSERT_NE(staff, nullptr);
    EXPECT_TRUE(staff->snapToBoneDone);
    EXPECT_EQ(staff->animator()->currentState(), "Work");
}

TEST(FloorHqPairs, PartnerSlotsAndDoubleWidth) {
    struct Case {
        int slot, partner;
    };
    for (Case c : {Case{0, 1}, Case{1, 0}, Case{2, 3}, Case{3, 2}, Case{4, -1}, Case{-1, -1}}) {
        EXPECT_EQ(FloorHq::getReserveId(c.slot), c.partner) << c.slot;
    }
}

TEST_F(FloorHqTest, RefreshingRebuildsWithoutLeftovers) {
    prepare();
    loadHq();
    hq().refreshFloors();
    hq().refreshFloors();
    frames(2);
    ASSERT_EQ(hq().floorCount(), 3);
    int rooms = 0;
    for (FloorHq* f : hq().floors()) rooms += static_cast<int>(f->rooms().size());
    EXPECT_EQ(rooms, 10);
    EXPECT_EQ(engine::GameObject::find("HQBuilding/floorsRoot")->children().size(), 3u);
}

}  // namespace
}  // namespace vorn::test
