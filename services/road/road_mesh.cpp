/*
 * Creates the scene objects of a road from its layout and answers questions about it in world
 * space. A network loads the layout, then adds a road object and builds it. Building samples the
 * spline first, since all the geometry is laid along it, and then makes one child object per
 * piece. The stored spline and meshes stay in the road's own space; the queries apply the object's
 * transform when called.
 */
#include "services/road/road_mesh.h"

#include <string>

#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"

namespace services {

using engine::GameObject;
using engine::Vector3;

namespace {

constexpr float kBarrierThickness = 0.4f;
constexpr float kLaneLineWidth = 0.25f;
// A dash and its gap take 8 units, and only whole pairs are laid: a road of length 100 gets 12
// dashes per line, the last from 88 to 92.
constexpr float kDashLength = 4.0f;

constexpr engine::Color kAsphalt{0.22f, 0.23f, 0.25f};
constexpr engine::Color kPaint{0.95f, 0.95f, 0.9f};
constexpr engine::Color kBarrier{0.75f, 0.12f, 0.1f};

// The old child goes at once, not later, so a rebuild never has two children of the same name side
// by side.
GameObject* fresh(GameObject& road, const char* name) {
    if (GameObject* old = road.findChild(name)) old->destroyImmediate();
    return GameObject::create(name, &road);
}

// Adds collision only. Whatever should be seen is passed on to paint(), which is why the ground
// trigger stays invisible.
GameObject* piece(GameObject& road, const char* name, const char* tag, const RoadGeometry& mesh, bool trigger) {
    GameObject* object = fresh(road, name);
    if (tag) object->setTag(tag);
    auto* collider = object->addComponent<engine::MeshCollider>(mesh.positions, mesh.indices);
    collider->setTrigger(trigger);
    return object;
}

void paint(GameObject& object, const RoadGeometry& mesh, engine::Color color) {
    engine::Material material;
    material.color = color;
    object.addComponent<engine::MeshRenderer>(engine::Mesh::create(mesh.toMeshData()), material);
}

}  // namespace

void RoadMesh::build(const RoadLayout& layout) {
    layout_ = layout;
    spline_ = RoadSpline(layout.controlPoints, layout.pointSpacing);
    // With the default layout the surface runs from -8 to 8. The right wall, 0.4 thick and centred
    // at 8, covers 7.8 to 8.2, so it overlaps the road's edge and leaves no gap.
    const float half = layout.roadWidth * 0.5f;
    surface_ = RoadGeometry::band(spline_, -half, half, 0.0f);
    const RoadGeometry left = RoadGeometry::wall(spline_, -layout.barrierOffset, layout.barrierHeight, kBarrierThickness);
    const RoadGeometry right = RoadGeometry::wall(spline_, layout.barrierOffset, layout.barrierHeight, kBarrierThickness);
    laneLines_ = RoadGeometry::dashes(spline_, layout.laneLines, kLaneLineWidth, kDashLength);

    GameObject& road = gameObject();
    paint(*piece(road, "RoadSurface", nullptr, surface_, false), surface_, kAsphalt);
    piece(road, "RoadGround", "RoadGround",
          RoadGeometry::band(spline_, -layout.barrierOffset, layout.barrierOffset, kGroundTriggerLift), true);
    paint(*piece(road, "BarrierLeft", "Barrier", left, false), left, kBarrier);
    paint(*piece(road, "BarrierRight", "Barrier", right, false), right, kBarrier);
    // Paint gets no collider, so vehicles touch only the surface beneath it.
    paint(*fresh(road, "RoadLines"), laneLines_, kPaint);
    barriers_ = left;
    // Appending shifts the right wall's indices past the left wall's vertices, making one valid
    // mesh of both.
    barriers_.append(right);
    engine::Log::info("road built: " + layout.name + ", length " + std::to_string(spline_.length()));
}

// The distance is measured in the road's own units, before the object's transform is applied.
Vector3 RoadMesh::positionAt(float distance) const {
    return transform().transformPoint(spline_.positionAt(distance));
}

Vector3 RoadMesh::directionAt(float distance) const {
    return transform().transformDirection(spline_.directionAt(distance));
}

// The loop is left open: the first point is not repeated at the end.
std::vector<Vector3> RoadMesh::centerLinePoints() const {
    std::vector<Vector3> points;
    points.reserve(spline_.centerLine().size());
    for (const Vector3& p : spline_.centerLine()) points.push_back(transform().transformPoint(p));
    return points;
}

RoadNetwork* RoadNetwork::create(std::string_view sceneName, GameObject* parent) {
    const auto layout = RoadLayout::load(sceneName);
    // Checked before any object is created, so a failed load leaves nothing behind in the scene.
    if (!layout) return nullptr;
    GameObject* root = GameObject::create("RoadNetwork", parent);
    auto* network = root->addComponent<RoadNetwork>();
    GameObject* road = GameObject::create("Road", root);
    road->addComponent<RoadMesh>()->build(*layout);
    return network;
}

std::vector<RoadMesh*> RoadNetwork::roads() const { return gameObject().getComponentsInChildren<RoadMesh>(true); }

RoadMesh* RoadNetwork::firstRoad() const {
    const auto all = roads();
    return all.empty() ? nullptr : all.front();
}

}  // namespace services
