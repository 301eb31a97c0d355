/*
 * Builds a room of the headquarters, stands its people in it and starts the changes a player can
 * make to it. One of the four init methods sets the kind and then calls build, which makes the
 * interior, the selection frame and the collider that taps hit. refreshPeople can run again later:
 * it clears the old people and places new ones from propJson, on furniture where a mount is named.
 * replaceRoom and deleteRoom ask through a dialog first; on a yes they change the floor's JSON,
 * and the floors are then rebuilt from outside this room.
 */
#include "hq/building/room_hq.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "hq/building/floor_hq.h"
#include "hq/building/hq.h"
#include "hq/building/hq_layout.h"
#include "hq/building/hq_people.h"
#include "hq/building/hq_shapes.h"
#include "hq/building/room_looks.h"
#include "ui/garage_catalogue.h"
#include "hq/rooms/add_room_dialog.h"
#include "hq/rooms/interior_object.h"
#include "hq/rooms/room_works.h"
#include "state/lang.h"
#include "state/rule_hooks.h"
#include "ui/message_dialog.h"
#include "ui/theme.h"

namespace vorn {

using engine::Vector3;

namespace {

// The frame round the room's open front, shown while it is selected.
engine::GameObject* selectionFrame(engine::GameObject& room, float w, float h) {
    engine::GameObject* frame = engine::GameObject::create("selected", &room);
    const engine::Color c = Theme::highlight;
    constexpr float t = 0.18f;
    // The bars are moved in by half their thickness so the frame's outer edge is exactly w by h:
    // the top bar is centred at h - 0.09 and ends at h.
    hq::glowBlock(*frame, "top", {w, t, t}, {0, h - t / 2, -0.1f}, c);
    hq::glowBlock(*frame, "bottom", {w, t, t}, {0, t / 2, -0.1f}, c);
    hq::glowBlock(*frame, "left", {t, h, t}, {-w / 2 + t / 2, h / 2, -0.1f}, c);
    hq::glowBlock(*frame, "right", {t, h, t}, {w / 2 - t / 2, h / 2, -0.1f}, c);
    // Hidden from the start, because selected() reads this object's active flag as the room's
    // selection state.
    frame->setActive(false);
    return frame;
}

}  // namespace

// The kind must be set before this runs, since it picks the looks, the origin and the size of the
// collider.
void RoomHq::build(std::string_view title, float width) {
    width_ = width;
    engine::GameObject& room = gameObject();
    // The first child holds the room's own things: the furniture and the people go there.
    const bool garage = kind == "garaj";
    // The garage stands on its floor; a room's origin is the middle of its height.
    const float base = garage ? 0.0f : -hq::kRoomCentreY;
    // Must be created before any other child: inside() finds it as the first one, and the frame
    // comes later.
    engine::GameObject* inside = engine::GameObject::create("inside", &room);
    inside->transform().setLocalPosition({0, base, 0});
    hq::RoomLooks::build(*inside, kind, width, title);
    std::vector<engine::Handle<engine::MeshRenderer>> walls;
    // A wall this kind doesn't have is skipped. Renderer and original colour are added together,
    // so both lists keep the same order.
    for (const char* name : {"backWall", "sideWallLeft", "sideWallRight"}) {
        engine::GameObject* wall = inside->findChild(name);
        auto* renderer = wall ? wall->getComponent<engine::MeshRenderer>() : nullptr;
        if (!renderer) continue;
        walls.emplace_back(renderer);
        editableColours_.push_back(renderer->material.color);
    }
    editableMaterials = {walls};
    const float height = garage ? hq::kGarageCeilingY - hq::kGarageFloorY : hq::kFloorHeight;
    const float depth = garage ? hq::kRoomDepth + 6.0f : hq::kRoomDepth;
    engine::GameObject* frame = selectionFrame(room, width, height);
    frame->transform().setLocalPosition({0, base, 0});
    selectedTransfom = engine::Handle<engine::GameObject>(frame);
    room.setTag("room");
    auto* collider = room.addComponent<engine::BoxCollider>(Vector3{width, height, depth});
    // A room's box runs from z = 0 to its depth. The garage's is 6 deeper and shifted by 3, so it
    // reaches 3 beyond the room depth at the front and at the back.
    collider->setCenter({0, base + height / 2, garage ? depth / 2 - 3.0f : depth / 2});
}

// The state, content and kind are stored first because build and refreshInterior work from these
// members. A slot type of 2 makes the room two slots wide.
void RoomHq::init(FloorHq* floor, int slot, const JsonNode& state, const JsonNode& prop) {
    owner = engine::Handle<FloorHq>(floor);
    id = slot;
    stateJson = state;
    propJson = prop;
    kind = state["prefab"].str();
    const float width = prop["slotType"].i() == 2 ? 2 * hq::kSlotWidth : hq::kSlotWidth;
    build(Lang::text(prop["name"].str()), width);
    refreshInterior(true);
}

// An empty slot is drawn one slot wide whatever its type; the type is kept for replaceRoom, which
// passes it to the dialog.
void RoomHq::initEmpty(FloorHq* floor, int slot, int type) {
    owner = engine::Handle<FloorHq>(floor);
    kind = "empty";
    slotId = slot;
    id = slot;
    slotType = type;
    build({}, hq::kSlotWidth);
}

// The id stays -1, which makes deleteRoom return at once, so the stair room can't be torn down.
void RoomHq::initConnector(FloorHq* floor) {
    owner = engine::Handle<FloorHq>(floor);
    kind = "connector";
    build({}, hq::kStairWidth);
}

// No owner is set, so replaceRoom and deleteRoom both do nothing for the garage.
void RoomHq::initGarage(const JsonNode& prop) {
    kind = "garaj";
    propJson = prop;
    GarageCatalogue::fillEmptySlots();
    build({}, 2 * hq::kGarageHalfWidth);
}

bool RoomHq::selected() const { return selectedTransfom && selectedTransfom->activeSelf(); }

void RoomHq::setSelected(bool value) {
    if (selectedTransfom) selectedTransfom->setActive(value);
}

float RoomHq::width() const { return width_; }

// Before build has run there are no children, and the room itself is returned instead of null.
engine::GameObject* RoomHq::inside() const {
    return gameObject().children().empty() ? &gameObject() : gameObject().children().front();
}

// A person's place: the furniture in that slot, else the room's own object of that name.
engine::GameObject* RoomHq::mountFor(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (InteriorObject* piece : furniture()) {
        if (piece->slotName == name) return piece->mountNode ? piece->mountNode.get() : &piece->gameObject();
    }
    engine::GameObject* own = inside()->findChild(name);
    // An object of the room that is switched off counts as absent, so nobody is placed on
    // something hidden. Null sends the caller to the kind's work spot.
    if (!own || !own->activeSelf()) return nullptr;
    engine::GameObject* mount = own->findChild("mount");
    return mount ? mount : own;
}

void RoomHq::refreshPeople() {
    // People on furniture mounts hang outside the "people" root, so removing that root alone would
    // leave them standing. The handles are tested because a person may already have gone along
    // with the furniture.
    for (auto& person : people_) {
        if (person) person->destroyImmediate();
    }
    people_.clear();
    if (engine::GameObject* old = inside()->findChild("people")) old->destroyImmediate();
    const JsonNode entries = propJson["people"];
    if (!entries.isArray()) return;
    engine::GameObject* root = engine::GameObject::create("people", inside());
    const Vector3 spot = hq::RoomLooks::workSpot(kind, width_);
    int n = 0;
    for (const JsonNode& entry : entries) {
        engine::GameObject* mount = mountFor(entry["mount"].str());
        engine::GameObject* holder = engine::GameObject::create("spot" + std::to_string(n), mount ? mount : root);
        // The index counts entries, mounted or not, so neighbours don't share a place: the third
        // entry stands 2.4 along x from its mount or from the work spot.
        const Vector3 side{1.2f * static_cast<float>(n), 0, 0};
        holder->transform().setLocalPosition(mount ? side : spot + side);
        // Whatever the furniture's turn, the person faces the camera.
        holder->transform().setRotation(engine::Quaternion::identity());
        // An entry that gives no person is passed over, but its index is used up and leaves a gap.
        if (engine::GameObject* person = HqPeople::spawn(entry["id"].str(), *holder)) {
            keepPerson(*person);
            HqPeople::animate(*person, entry, peopleAnimationSuffix);
        }
        ++n;
    }
}

namespace {

// The building after a change of rooms: the selection goes, the floors are rebuilt, the game kept.
void rebuilt() {
    // The menu is cleared before the floors are rebuilt, since it belongs to a room that the
    // rebuild replaces. The save below runs even if no HQ exists.
    if (HQ* hq = HQ::instance.get()) {
        hq->clearActiveRoomMenu();
        hq->refreshFloors();
    }
    RuleHooks::save();
}

}  // namespace

void RoomHq::replaceRoom() {
    if (kind != "empty" || !owner) return;
    engine::Handle<FloorHq> floor = owner;
    const int slot = slotId;
    // The answer comes later, when this room may be gone, so the lambda holds a handle to the
    // floor and the slot number by value and never `this`. An empty choice changes nothing.
    AddRoomDialog::show(slotType, [floor, slot](const std::string& chosen) {
        if (chosen.empty() || !floor) return;
        RoomWorks::build(floor->json, slot, chosen);
        rebuilt();
    });
}

void RoomHq::deleteRoom() {
    // Rooms without a slot of their own keep id -1 and stop here.
    if (!owner || id < 0) return;
    engine::Handle<FloorHq> floor = owner;
    const int slot = id;
    MessageDialog::ask("CONFIRM_DELETE_ROOM", [floor, slot](bool yes) {
        if (!yes || !floor) return;
        RoomWorks::tearDown(floor->json, slot);
        rebuilt();
    });
}

void RoomHq::destroySelf() { gameObject().destroy(); }

}  // namespace vorn
