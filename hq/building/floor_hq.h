#pragma once
// One floor of the headquarters: four room slots round its stair room, built from the floor's
// object in the game document.
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"

namespace vorn {

class HQ;
class RoomHq;

class FloorHq : public engine::Component {
public:
    FloorHq() = default;
    FloorHq(const FloorHq&) = default;

    engine::Handle<HQ> owner;
    std::vector<engine::Vector3> slots;
    int id = 0;
    engine::Handle<RoomHq> connectorRoom;
    JsonNode json;
    std::vector<engine::Handle<engine::GameObject>> addRoomButtons;

    void init(HQ* owner, int id, const JsonNode& json);
    void refreshRooms();
    // 2 when both slots of the slot's pair are free (a double-width room fits), else 1.
    int checkSideRoom(int slotId) const;
    // The partner slot in its pair, −1 for a slot number outside 0 to 3.
    static int getReserveId(int slotId);
    void destroySelf();
    // The add-room buttons in front of the free slots show while building.
    void showAddRoomButtons(bool state);

    const std::vector<engine::Handle<RoomHq>>& rooms() const { return rooms_; }

private:
    void clearRooms();
    RoomHq* placeRoom(int slot, const std::string& kind);
    void addRoomButton(int slot);
    std::vector<engine::Handle<RoomHq>> rooms_;
};

}  // namespace vorn
