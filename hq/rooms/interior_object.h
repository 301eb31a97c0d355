#pragma once
// One placed piece of furniture: its entry in the room's state, its furniture slot, the
// bounds it may be dragged within (in the room's furniture space) and where a person may
// stand at it. It counts as collided while its box overlaps another piece's box in the same
// room, compared on the objects themselves; a collided piece shows red. The furniture mode
// looks at the pieces of the room it furnishes every frame; the others need no looking.
#include <optional>
#include <string>
#include <vector>

#include "base/json_node.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/mesh_renderer.h"
#include "engine/physics/collider.h"
#include "ui/my_constraints.h"

namespace vorn {

class InteriorObject : public engine::Component {
public:
    static constexpr int kInteriorLayer = 11;  // "interior": the pieces a press may pick up
    static constexpr const char* kTag = "interior";
    static constexpr engine::Color kCollidedTint = engine::Color::fromBytes(235, 60, 50);

    InteriorObject() = default;
    InteriorObject(const InteriorObject&) = default;

    JsonNode stateJson;
    engine::Handle<engine::GameObject> mountNode;
    std::string slotName;
    MyConstraints constraints;
    // Pictures hang on the back wall and move in its plane; the rest stand on the floor.
    bool onWall = false;

    bool collided() const { return collided_; }
    // The box (the object's own collider, moved with it) overlaps `other`'s.
    bool overlaps(const InteriorObject& other) const;
    // Looks at the other pieces of its room now.
    void refreshCollision();
    // Keeps the local position inside `constraints` (x, and y on the wall or z on the floor).
    void clampIntoBounds();

private:
    void setCollided(bool value);
    std::vector<engine::Handle<engine::MeshRenderer>> tinted_;
    std::vector<engine::Color> colours_;
    bool collided_ = false;
};

}  // namespace vorn
