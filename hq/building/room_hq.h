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
#include "engine/render/mesh_renderer.h"

namespace vorn {

class FloorHq;
class InteriorObject;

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
    // Parent of the furniture, under the room's first child.
    engine::Handle<engine::GameObject> interiorsRoot;
    // The paintable surfaces by channel (0: the walls).
    std::vector<std::vector<engine::Handle<engine::MeshRenderer>>> editableMaterials;
    std::string peopleAnimationSuffix;
    // The item being tried on ({"slot", "item"}), or none. Held here and never in the game
    // document, so no save, not even one in the background, keeps what was not bought.
    JsonNode previewInterior;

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
    // Rebuilds the furniture from the room's state (and the try-on, unless `deletePreview`
    // drops it), then the people.
    void refreshInterior(bool deletePreview);
    // Leaving the furniture mode: portraits that stand clear keep their place, the rest go,
    // and the wall keeps a founder's portrait.
    void cleanCollidedInteriors();
    // The placed pieces of furniture.
    std::vector<InteriorObject*> furniture() const;
    // The people standing in the room (the leader, the vice president, staff).
    void refreshPeople();
    const std::vector<engine::Handle<engine::GameObject>>& people() const { return people_; }
    // Counts `person` among the room's people (the screen waits for it to be ready).
    void keepPerson(engine::GameObject& person) { people_.emplace_back(&person); }
    // An empty slot: the choice of a room to build here, paid and built on OK.
    void replaceRoom();
    // Asks, then tears the room down; nothing is refunded.
    void deleteRoom();
    void destroySelf();

private:
    void build(std::string_view title, float width);
    engine::GameObject* inside() const;
    engine::GameObject* mountFor(const std::string& name) const;
    std::vector<engine::Color> editableColours_;
    std::vector<engine::Handle<engine::GameObject>> people_;
    float width_ = 0.0f;
};

}  // namespace vorn
