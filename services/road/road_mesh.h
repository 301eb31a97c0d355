#pragma once
// The road of a road screen: a closed centre line with its length, positions and directions
// along it, and the pieces laid along it as child objects:
//   "RoadSurface"   what vehicles drive on (a triangle-mesh collider)
//   "RoadGround"    a trigger just above the surface, tagged "RoadGround", that a body on the
//                   road stays inside; leaving it means leaving the road
//   "BarrierLeft", "BarrierRight"   side walls tagged "Barrier"
// Their meshes (`surface()`, `barriers()`, `laneLines()`) are ready for drawing.
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "services/road/road_geometry.h"
#include "services/road/road_layout.h"
#include "services/road/road_spline.h"

namespace services {

class RoadMesh : public engine::Component {
public:
    static constexpr int kLaneCount = 4;
    static constexpr float kGroundTriggerLift = 0.3f;

    // Lays the road out under this object; replaces a road built before.
    void build(const RoadLayout& layout);

    const RoadLayout& layout() const { return layout_; }
    const RoadSpline& spline() const { return spline_; }
    float length() const { return spline_.length(); }
    // World position and direction at a distance along the road, wrapping around the loop.
    engine::Vector3 positionAt(float distance) const;
    engine::Vector3 directionAt(float distance) const;
    // The centre-line points in order, in world space, equally spaced.
    std::vector<engine::Vector3> centerLinePoints() const;

    const RoadGeometry& surface() const { return surface_; }
    const RoadGeometry& barriers() const { return barriers_; }
    const RoadGeometry& laneLines() const { return laneLines_; }

private:
    RoadLayout layout_;
    RoadSpline spline_;
    RoadGeometry surface_;
    RoadGeometry barriers_;
    RoadGeometry laneLines_;
};

// The roads of one screen; a screen has one, its first.
class RoadNetwork : public engine::Component {
public:
    // A "RoadNetwork" object holding the road of the named road scene ("Road3"), or null with
    // an error line when its layout is missing.
    static RoadNetwork* create(std::string_view sceneName, engine::GameObject* parent = nullptr);

    std::vector<RoadMesh*> roads() const;
    RoadMesh* firstRoad() const;
};

}  // namespace services
