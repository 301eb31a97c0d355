/*
 * Builds one storey of the headquarters from its entry in the game document. init sets the floor's
 * height from its index, makes the stair room once, then lets refreshRooms fill the slots.
 * refreshRooms can run again at need: it first removes the rooms and buttons it made and leaves
 * the stair room standing. A slot ends as a furnished room, as an empty room with an add-room
 * button, or with nothing when it is free but reserved.
 */
#include "hq/building/floor_hq.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "hq/camera/pan_camera.h"
#include "ui/theme.h"
#include "hq/building/hq.h"
#include "hq/building/hq_layout.h"
#include "hq/building/hq_shapes.h"
#include "hq/building/room_hq.h"
#include "state/contents_data.h"

namespace vorn {

namespace {

// A missing entry counts as free, just like one whose prefab says "empty". The reserved mark is
// not looked at here, so refreshRooms tests it separately.
bool isFree(const JsonNode& slot) { return !slot.exists() || slot["prefab"].str() == "empty"; }

}  // namespace

void FloorHq::init(HQ* hq, int floorId, const JsonNode& floorJson) {
    owner = engine::Handle<HQ>(hq);
    id = floorId;
    json = floorJson;
    gameObject().setName("floor" + std::to_string(id));
    transform().setLocalPosition({0, hq::kFloorHeight * static_cast<float>(id), 0});
    slots.clear();
    // The positions must stand before refreshRooms runs, because placeRoom and addRoomButton index
    // them by slot number.
    for (float x : hq::kSlotX) slots.push_back({x, hq::kRoomCentreY, 0});

    engine::GameObject* stairs = engine::GameObject::create("connector", &gameObject());
    stairs->transform().setLocalPosition({0, hq::kRoomCentreY, 0});
    auto* connector = stairs->addComponent<RoomHq>();
    connector->initConnector(this);
    connectorRoom = engine::Handle<RoomHq>(connector);
    refreshRooms();
}

void FloorHq::clearRooms() {
    for (auto& button : addRoomButtons) {
        if (button) button->destroyImmediate();
    }
    addRoomButtons.clear();
    for (auto& room : rooms_) {
        if (room) room->gameObject().destroyImmediate();
    }
    rooms_.clear();
}

RoomHq* FloorHq::placeRoom(int slot, const std::string& name) {
    engine::GameObject* object = engine::GameObject::create(name, &gameObject());
    object->transform().setLocalPosition(slots[static_cast<size_t>(slot)]);
    auto* room = object->addComponent<RoomHq>();
    rooms_.emplace_back(room);
    return room;
}

void FloorHq::refreshRooms() {
    clearRooms();
    const JsonNode buildings = ContentsData::json()["HQ"]["buildings"];
    const JsonNode slotList = json["slots"];
    for (int i = 0; i < hq::kSlotsPerFloor; ++i) {
        const JsonNode slot = slotList[i];
        const std::string kind = slot.exists() ? slot["prefab"].str() : std::string("empty");
        if (!isFree(slot)) {
            const JsonNode prop = buildings[kind];
            if (!prop.isObject()) {
                // A room the content does not know: the slot stays free to look at, nothing is lost.
                engine::Log::warning("headquarters room kind missing from the content: " + kind);
                // The slot's entry in the document is left as it is, and no add-room button is
                // made over it.
                placeRoom(i, "empty")->initEmpty(this, i, 1);
                continue;
            }
            RoomHq* room = placeRoom(i, kind);
            // A room of slot type 2 stands off its slot's centre, by an amount that depends on the
            // slot it starts from.
            if (prop["slotType"].i() == 2) {
                engine::Vector3 at = room->transform().localPosition();
                at.x += hq::doubleShift(i);
                room->transform().setLocalPosition(at);
            }
            room->init(this, i, slot, prop);
            // HQ sends its camera to this room when the screen opens.
            if (kind == "baskan" && owner) owner->presidentRoom = engine::Handle<RoomHq>(room);
        } else if (!slot["reserved"].b()) {
            placeRoom(i, "empty")->initEmpty(this, i, checkSideRoom(i));
            addRoomButton(i);
        }
    }
    // New buttons have to follow the current mode, or a refresh outside build mode would leave
    // them showing.
    showAddRoomButtons(owner && owner->menuType() == "build");
}

void FloorHq::addRoomButton(int slot) {
    // HQ::onButton3dTap reads the slot number back from this name and finds the floor as the
    // button's parent, so both must stay as they are.
    engine::GameObject* button = engine::GameObject::create("addRoomButton" + std::to_string(slot), &gameObject());
    button->setLayer(PanCamera::kButtonLayer);
    button->transform().setLocalPosition(slots[static_cast<size_t>(slot)] + engine::Vector3{0, 0, -0.4f});
    hq::glowBlock(*button, "plate", {3.2f, 2.0f, 0.1f}, {0, 0, 0}, Theme::ok);
    hq::label(*button, "plus", "+", 1.8f, {0, 0.05f, -0.08f}, engine::Color::white());
    auto* collider = button->addComponent<engine::BoxCollider>(engine::Vector3{3.2f, 2.0f, 0.3f});
    collider->setTrigger(true);
    addRoomButtons.emplace_back(button);
}

void FloorHq::showAddRoomButtons(bool state) {
    for (auto& button : addRoomButtons) {
        if (button) button->setActive(state);
    }
}

// With slots 2 and 3 both free, asking for 2 gives 2; once 3 holds a room it gives 1.
int FloorHq::checkSideRoom(int slotId) const {
    const int partner = getReserveId(slotId);
    if (partner < 0) return 1;
    const JsonNode slotList = json["slots"];
    return isFree(slotList[slotId]) && isFree(slotList[partner]) ? 2 : 1;
}

int FloorHq::getReserveId(int slotId) {
    switch (slotId) {
        case 0: return 1;
        case 1: return 0;
        case 2: return 3;
        case 3: return 2;
        default: return -1;
    }
}

void FloorHq::destroySelf() {
    clearRooms();
    // Immediate, because HQ::refreshFloors makes the new floors in the same call and then lists
    // the root's children.
    gameObject().destroyImmediate();
}

}  // namespace vorn
