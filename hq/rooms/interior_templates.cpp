/*
 * Builds each piece of furniture the catalogue can name and registers its builder under a template
 * path. A builder adds the visible parts to the root it is given, then calls piece for the
 * collider, layer, tag and InteriorObject. What differs between kinds is set on that component:
 * desks and chairs give it a mount node, frames mark it as hanging on the wall. State, slot and
 * bounds are left for the room to fill in after it instantiates the template.
 */
#include "hq/rooms/interior_templates.h"

#include <array>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/render/primitives.h"
#include "hq/building/hq_shapes.h"
#include "hq/rooms/interior_object.h"
#include "models/chair.h"
#include "models/desk.h"
#include "models/model_part.h"
#include "models/shared_meshes.h"

namespace vorn {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

// Every piece: its box, its layer and tag, and the component the room fills in.
InteriorObject& piece(GameObject& root, Vector3 size, Vector3 centre) {
    // Each caller passes a centre at half the box's height, or at the wall lift for frames, so the
    // box covers the parts as they are drawn. The collision test and the press both use this box,
    // not the meshes.
    root.setTag(InteriorObject::kTag);
    root.setLayer(InteriorObject::kInteriorLayer);
    auto* box = root.addComponent<engine::BoxCollider>(size);
    box->setCenter(centre);
    box->setTrigger(true);
    return *root.addComponent<InteriorObject>();
}

void desk(GameObject& root, models::DeskStyle style, models::ChairStyle chairStyle) {
    GameObject* d = models::buildDesk(&root, style);
    // The worker sits on the far side, facing the camera.
    d->transform().setLocalEulerAngles({0, 180, 0});
    GameObject* chair = models::buildChair(&root, chairStyle);
    // The desk's box reaches only 0.45 behind its centre, so a chair at 0.9 and the mount at 1.0
    // lie outside it and don't count in collisions.
    chair->transform().setLocalPosition({0, 0, 0.9f});
    chair->transform().setLocalEulerAngles({0, 180, 0});
    GameObject* mount = models::addNode(root, "mount", {0, 0, 1.0f});
    // The box is the desk's own: its chair may stand against whatever is behind it.
    InteriorObject& p = piece(root, {1.7f, 0.8f, 0.9f}, {0, 0.4f, 0});
    p.mountNode = mount;
}

void chair(GameObject& root, models::ChairStyle style) {
    GameObject* c = models::buildChair(&root, style);
    c->transform().setLocalEulerAngles({0, 180, 0});
    GameObject* mount = models::addNode(root, "mount");
    InteriorObject& p = piece(root, {0.7f, 1.2f, 0.7f}, {0, 0.6f, 0});
    p.mountNode = mount;
}

// The key stands for the shape, so a different shape needs a different key: the two trunks use
// "trunk" and "palmTrunk" because their sizes differ.
std::shared_ptr<engine::Mesh> mesh(const std::string& key, const std::function<engine::MeshData()>& build) {
    return models::SharedMeshes::get("interior." + key, build);
}

// The pot is 0.5 tall and centred at 0.25, so it stands on the root's origin. The soil is centred
// on the rim and shows 0.02 above it.
void pot(GameObject& root, Color clay) {
    models::addPart(root, "pot", mesh("pot", [] { return engine::Primitives::cylinder(0.24f, 0.5f, 14); }), clay,
                    {0, 0.25f, 0});
    models::addPart(root, "soil", mesh("soil", [] { return engine::Primitives::cylinder(0.21f, 0.04f, 14); }),
                    Color::fromBytes(70, 50, 34), {0, 0.5f, 0});
}

void ficus(GameObject& root) {
    pot(root, Color::fromBytes(190, 96, 60));
    // 0.7 tall around 0.85, so the trunk runs from the rim at 0.5 up to 1.2, into the leaves.
    models::addPart(root, "trunk", mesh("trunk", [] { return engine::Primitives::cylinder(0.04f, 0.7f, 6); }),
                    Color::fromBytes(110, 80, 50), {0, 0.85f, 0});
    static constexpr std::array<Vector3, 4> crowns{Vector3{0, 1.35f, 0}, Vector3{-0.2f, 1.15f, 0.05f},
                                                    Vector3{0.2f, 1.2f, -0.05f}, Vector3{0, 1.6f, 0.05f}};
    // One mesh serves all four crowns; only place and shade differ. The topmost reaches 1.6 + 0.26
    // = 1.86, just under the box's 1.9.
    auto leaves = mesh("crown", [] { return engine::Primitives::sphere(0.26f, 8, 6); });
    for (size_t i = 0; i < crowns.size(); ++i) {
        models::addPart(root, "leaves" + std::to_string(i), leaves, i % 2 ? Color::fromBytes(62, 140, 70) : Color::fromBytes(48, 120, 58),
                        crowns[i]);
    }
    piece(root, {0.7f, 1.9f, 0.7f}, {0, 0.95f, 0});
}

void palm(GameObject& root) {
    pot(root, Color::fromBytes(220, 220, 214));
    models::addPart(root, "trunk", mesh("palmTrunk", [] { return engine::Primitives::cylinder(0.06f, 1.2f, 6); }),
                    Color::fromBytes(150, 110, 70), {0, 1.1f, 0});
    auto frond = mesh("frond", [] { return engine::Primitives::box({0.9f, 0.04f, 0.22f}); });
    for (int i = 0; i < 6; ++i) {
        // Six fronds, 60 degrees apart. The sine is negated so that each frond's place turns the
        // same way as its yaw and it points outwards: the second sits at about x = 0.19, z =
        // -0.33.
        const float angle = 60.0f * static_cast<float>(i);
        const float rad = angle * 3.14159265f / 180.0f;
        models::addPart(root, "frond" + std::to_string(i), frond, Color::fromBytes(70, 150, 60),
                        {0.38f * std::cos(rad), 1.66f, -0.38f * std::sin(rad)}, {0, angle, -18});
    }
    piece(root, {0.9f, 1.8f, 0.9f}, {0, 0.9f, 0});
}

// A frame on the wall with its canvas in front; the room puts the picture on the canvas.
void frame(GameObject& root, float w, float h) {
    // The parts and the box are lifted, not the root, so the root's own height stays the one that
    // is stored and clamped.
    const float y = InteriorTemplates::kWallLift;
    hq::block(root, "frame", {w, h, 0.06f}, {0, y, 0}, Color::fromBytes(196, 156, 64));
    // The border shows 0.08 on each side. The canvas front lies at -0.05 and the frame's at -0.03,
    // so the picture is not hidden. The room finds this part by the name "canvas".
    hq::block(root, "canvas", {w - 0.16f, h - 0.16f, 0.02f}, {0, y, -0.04f}, Color::white());
    InteriorObject& p = piece(root, {w, h, 0.1f}, {0, y, 0});
    // Switches the piece to the wall's rules: it is dragged and clamped in x and y, and the room
    // sets its depth.
    p.onWall = true;
}

}  // namespace

// The paths must match the "prefab" strings of the catalogue. The room logs a warning and leaves
// out a piece whose template it can't instantiate, so this has to run before any room is
// furnished.
void InteriorTemplates::registerAll() {
    using models::ChairStyle;
    using models::DeskStyle;
    engine::Resources::addTemplate("Interiors/Desks/classic",
                                   [](GameObject& r) { desk(r, DeskStyle::Classic, ChairStyle::Office); });
    engine::Resources::addTemplate("Interiors/Desks/modern", [](GameObject& r) { desk(r, DeskStyle::Modern, ChairStyle::Office); });
    engine::Resources::addTemplate("Interiors/Desks/walnut", [](GameObject& r) { desk(r, DeskStyle::Walnut, ChairStyle::Throne); });
    engine::Resources::addTemplate("Interiors/Chairs/leather", [](GameObject& r) { chair(r, ChairStyle::Office); });
    engine::Resources::addTemplate("Interiors/Chairs/throne", [](GameObject& r) { chair(r, ChairStyle::Throne); });
    engine::Resources::addTemplate("Interiors/Plants/ficus", ficus);
    engine::Resources::addTemplate("Interiors/Plants/palm", palm);
    engine::Resources::addTemplate("Interiors/Frames/portrait", [](GameObject& r) { frame(r, 1.0f, 1.25f); });
    engine::Resources::addTemplate("Interiors/Frames/landscape", [](GameObject& r) { frame(r, 1.5f, 1.0f); });
}

}  // namespace vorn
