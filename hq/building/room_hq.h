#pragma once
// One room of the headquarters: a slot of a floor holding a room kind, an empty slot, the
// stair room of a floor, or the garage. It knows its state in the game document and its
// kind's content, shows a frame while selected and stands its people in it. Taps reach it
// through its collider, tagged "room".
#include <string>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace vorn {

class FloorHq;

class RoomHq : public engine::Component {
public:
    RoomHq() = default;
    RoomHq(const RoomHq&) = default;

    engine::Handle<FloorHq> owner;
    engine::Handle<engine::GameObject> selectedTransfom;
    JsonNode stateJson;
    JsonNode propJson;
    int id = -1;
    int slotId = -1;
    int slotType = 1;
    // The room kind ("empty", "connector", "garaj", or a content kind).
    std::string kind;

    // A room of a content kind in slot `id` of its floor.
    void init(FloorHq* owner, int id, const JsonNode& stateJson, const JsonNode& propJson);
    // A free slot, with the width a room built there may have (1 or 2).
    void initEmpty(FloorHq* owner, int slotId, int slotType);
    // The stair room of a floor.
    void initConnector(FloorHq* owner);
    // The garage below ground.
    void initGarage(const JsonNode& propJson);

    bool selected() const;
    void setSelected(bool value);
    // Width in building units.
    float width() const;
    // The people standing in the room (the leader, the vice president, staff).
    void refreshPeople();
    const std::vector<engine::Handle<engine::GameObject>>& people() const { return people_; }
    // Counts `person` among the room's people (the screen waits for it to be ready).
    void keepPerson(engine::GameObject& person) { people_.emplace_back(&person); }
    void destroySelf();

private:
    void build(std::string_view title, float width);
    std::vector<engine::Handle<engine::GameObject>> people_;
    float width_ = 0.0f;
};

}  // namespace vorn
