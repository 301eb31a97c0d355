#include "hq/building/room_hq.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "hq/building/floor_hq.h"
#include "hq/building/hq_layout.h"
#include "hq/building/hq_people.h"
#include "hq/building/hq_shapes.h"
#include "hq/building/room_looks.h"
#include "state/lang.h"
#include "ui/theme.h"

namespace vorn {

using engine::Vector3;

namespace {

// The frame round the room's open front, shown while it is selected.
engine::GameObject* selectionFrame(engine::GameObject& room, float w, float h) {
    engine::GameObject* frame = engine::GameObject::create("selected", &room);
    const engine::Color c = Theme::highlight;
    constexpr float t = 0.18f;
    hq::glowBlock(*frame, "top", {w, t, t}, {0, h - t / 2, -0.1f}, c);
    hq::glowBlock(*frame, "bottom", {w, t, t}, {0, t / 2, -0.1f}, c);
    hq::glowBlock(*frame, "left", {t, h, t}, {-w / 2 + t / 2, h / 2, -0.1f}, c);
    hq::glowBlock(*frame, "right", {t, h, t}, {w / 2 - t / 2, h / 2, -0.1f}, c);
    frame->setActive(false);
    return frame;
}

}  // namespace

void RoomHq::build(std::string_view title, float width) {
    width_ = width;
    engine::GameObject& room = gameObject();
    // The first child holds the room's own things: the furniture and the people go there.
    const bool garage = kind == "garaj";
    // The garage stands on its floor; a room's origin is the middle of its height.
    const float base = garage ? 0.0f : -hq::kRoomCentreY;
    engine::GameObject* inside = engine::GameObject::create("inside", &room);
    inside->transform().setLocalPosition({0, base, 0});
    hq::RoomLooks::build(*inside, kind, width, title);
    const float height = garage ? hq::kGarageCeilingY - hq::kGarageFloorY : hq::kFloorHeight;
    const float depth = garage ? hq::kRoomDepth + 6.0f : hq::kRoomDepth;
    engine::GameObject* frame = selectionFrame(room, width, height);
    frame->transform().setLocalPosition({0, base, 0});
    selectedTransfom = engine::Handle<engine::GameObject>(frame);
    room.setTag("room");
    auto* collider = room.addComponent<engine::BoxCollider>(Vector3{width, height, depth});
    collider->setCenter({0, base + height / 2, garage ? depth / 2 - 3.0f : depth / 2});
}

void RoomHq::init(FloorHq* floor, int slot, const JsonNode& state, const JsonNode& prop) {
    owner = engine::Handle<FloorHq>(floor);
    id = slot;
    stateJson = state;
    propJson = prop;
    kind = state["prefab"].str();
    const float width = prop["slotType"].i() == 2 ? 2 * hq::kSlotWidth : hq::kSlotWidth;
    build(Lang::text(prop["name"].str()), width);
    refreshPeople();
}

void RoomHq::initEmpty(FloorHq* floor, int slot, int type) {
    owner = engine::Handle<FloorHq>(floor);
    kind = "empty";
    slotId = slot;
    id = slot;
    slotType = type;
    build({}, hq::kSlotWidth);
}

void RoomHq::initConnector(FloorHq* floor) {
    owner = engine::Handle<FloorHq>(floor);
    kind = "connector";
    build({}, hq::kStairWidth);
}

void RoomHq::initGarage(const JsonNode& prop) {
    kind = "garaj";
    propJson = prop;
    build({}, 2 * hq::kHalfWidth);
}

bool RoomHq::selected() const { return selectedTransfom && selectedTransfom->activeSelf(); }

void RoomHq::setSelected(bool value) {
    if (selectedTransfom) selectedTransfom->setActive(value);
}

float RoomHq::width() const { return width_; }

void RoomHq::refreshPeople() {
    for (auto& person : people_) {
        if (person) person->destroy();
    }
    people_.clear();
    const JsonNode entries = propJson["people"];
    if (!entries.isArray()) return;
    engine::GameObject* inside = gameObject().children().empty() ? &gameObject() : gameObject().children().front();
    engine::GameObject* root = engine::GameObject::create("people", inside);
    const Vector3 spot = hq::RoomLooks::workSpot(kind, width_);
    int n = 0;
    for (const JsonNode& entry : entries) {
        engine::GameObject* holder = engine::GameObject::create("spot" + std::to_string(n), root);
        holder->transform().setLocalPosition(spot + Vector3{1.2f * static_cast<float>(n), 0, 0});
        if (engine::GameObject* person = HqPeople::spawn(entry["id"].str(), *holder)) keepPerson(*person);
        ++n;
    }
}

void RoomHq::destroySelf() { gameObject().destroy(); }

}  // namespace vorn
