/*
 * Builds the garage once out of blocks and cylinders placed under the room object. Coordinates are
 * the room's own: x is centred on 0, y starts at the underside of the floor slab, and z grows from
 * the open front to the back wall. The shell, stripes, beams and tyres follow the given width,
 * while the bays, door, tools, drums and bench stand at fixed x, so the hall must be wide enough
 * to hold them. The floor's top at y 0.3 is the level that the other pieces are set against.
 */
#include "hq/garage/garage_look.h"

#include <string>

#include "engine/render/primitives.h"
#include "hq/building/hq_layout.h"
#include "hq/building/hq_shapes.h"
#include "models/shared_meshes.h"
#include "state/current_game.h"
#include "state/lang.h"

namespace vorn::hq {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr Color kConcrete = Color::fromBytes(150, 152, 156);
constexpr Color kWall = Color::fromBytes(178, 180, 184);
constexpr Color kLane = Color::fromBytes(92, 94, 100);
constexpr Color kPaint = Color::fromBytes(240, 200, 40);
constexpr Color kDark = Color::fromBytes(40, 42, 46);
constexpr Color kDoor = Color::fromBytes(120, 126, 134);
constexpr Color kLamp = Color::fromBytes(255, 244, 214);
constexpr Color kRubber = Color::fromBytes(34, 34, 38);
constexpr Color kDrum = Color::fromBytes(36, 92, 160);

// The garage's depth runs from its open front at z −3 to the back wall.
constexpr float kFront = -3.0f;
// The back edge falls at kFront + kDepth, which is kRoomDepth + 3.
constexpr float kDepth = kRoomDepth + 6.0f;

void cylinder(GameObject& parent, const std::string& name, float radius, float height, Vector3 at, Color color,
              Vector3 angles = {}) {
    GameObject* o = GameObject::create(name, &parent);
    o->transform().setLocalPosition(at);
    o->transform().setLocalEulerAngles(angles);
    // One shared mesh of radius 0.5 and height 2 serves every cylinder, so the scale is the
    // diameter and half the height: a tyre of radius 0.42 and height 0.26 gets 0.84 and 0.13.
    // Colour comes from each object's own material.
    o->transform().setLocalScale({radius * 2, height / 2, radius * 2});
    engine::Material material;
    material.color = color;
    o->addComponent<engine::MeshRenderer>(models::SharedMeshes::get("garage.cylinder", [] { return engine::Primitives::cylinder(0.5f, 2.0f, 16); }),
                                          material);
}

void floorMarks(GameObject& room, float w) {
    // The lane spans y 0.30 to 0.32, just on top of the floor. The stripes reach 0.335, so they
    // show above the lane instead of flickering with it.
    block(room, "drivingLane", {w, 0.02f, 2.2f}, {0, 0.31f, kFront + 1.1f}, kLane);
    // Hazard stripes along the open front.
    for (int i = 0; i * 1.2f < w; ++i) {
        // Each stripe is half the 1.2 step, leaving equal gaps. The first begins at the left edge,
        // and a width of 60 gives 50 stripes.
        block(room, "hazard" + std::to_string(i), {0.6f, 0.03f, 0.25f}, {-w / 2 + 0.3f + i * 1.2f, 0.32f, kFront + 0.15f}, kPaint);
    }
    // Bays for the buses, slanted like the buses stand, and straight ones for the cars.
    for (int i = 0; i < 6; ++i) {
        // Six lines bound five bays. Each is 4 further right and 0.8 nearer the front than the
        // last, from (-28, 4) to (-8, 0) in x and z.
        auto* line = block(room, "busBay" + std::to_string(i), {0.14f, 0.02f, 9.0f}, {-28.0f + 4.0f * i, 0.32f, 4.0f - 0.8f * i}, kPaint);
        line->gameObject().transform().setLocalEulerAngles({0, 30, 0});
    }
    for (int i = 0; i < 4; ++i) {
        // Lines at z -2, 2, 6 and 10 bound three bays, each 4 deep, from x 1 to 15.
        block(room, "carBay" + std::to_string(i), {14.0f, 0.02f, 0.14f}, {8.0f, 0.32f, -2.0f + 4.0f * i}, kPaint);
    }
}

void backWall(GameObject& room, float w, float h) {
    // The centre of the wall lies half its thickness inside the back edge. Its face is at z -
    // 0.15, and smaller z is nearer the viewer, so each layer of decoration subtracts a little
    // more to stay visible.
    const float z = kFront + kDepth - 0.15f;
    block(room, "garageBack", {w, h, 0.3f}, {0, h / 2, z}, kWall);
    block(room, "partyStripe", {w, 0.45f, 0.05f}, {0, 1.3f, z - 0.18f}, CurrentGame::partyColor());
    block(room, "skirting", {w, 0.3f, 0.05f}, {0, 0.45f, z - 0.18f}, kDark);
    // The roller door out to the ramp, right of the cars.
    const float doorX = 21.0f;
    block(room, "doorFrame", {6.6f, 3.3f, 0.06f}, {doorX, 1.95f, z - 0.2f}, kDark);
    for (int i = 0; i < 10; ++i) {
        // Slats 0.27 high at steps of 0.3 leave gaps of 0.03 where the dark frame shows through as
        // joints.
        block(room, "doorSlat" + std::to_string(i), {6.2f, 0.27f, 0.06f}, {doorX, 0.6f + 0.3f * i, z - 0.24f},
              i % 2 ? kDoor : Color::fromBytes(136, 142, 150));
    }
    // The sign above the door.
    block(room, "signBoard", {4.6f, 0.6f, 0.05f}, {doorX, 3.72f, z - 0.2f}, CurrentGame::partyColor());
    label(room, "signText", Lang::text("ROOM_GARAJ"), 0.36f, {doorX, 3.72f, z - 0.25f}, Color::white());
    // A pegboard of tools above the escort cars.
    block(room, "pegboard", {5.0f, 1.6f, 0.05f}, {8.0f, 3.0f, z - 0.2f}, Color::fromBytes(196, 160, 112));
    const Color tools[] = {Color::fromBytes(200, 40, 40), kDark, Color::fromBytes(40, 120, 200), kDark, Color::fromBytes(220, 160, 30)};
    for (int i = 0; i < 5; ++i) {
        // Heights cycle through 0.9, 0.8 and 0.7 so that the tools differ. Their x runs from 6.2
        // to 9.8, inside the board's 5.5 to 10.5.
        block(room, "tool" + std::to_string(i), {0.25f, 0.9f - 0.1f * (i % 3), 0.06f}, {6.2f + 0.9f * i, 3.0f, z - 0.25f}, tools[i]);
    }
}

void hall(GameObject& room, float w, float h) {
    const float mid = kFront + kDepth / 2;
    block(room, "garageFloor", {w, 0.3f, kDepth}, {0, 0.15f, mid}, kConcrete);
    block(room, "garageCeiling", {w, 0.3f, kDepth}, {0, h - 0.15f, mid}, Color::fromBytes(200, 200, 196));
    block(room, "sideWallLeft", {0.3f, h, kDepth}, {-w / 2 + 0.15f, h / 2, mid}, Color::fromBytes(160, 162, 166));
    block(room, "sideWallRight", {0.3f, h, kDepth}, {w / 2 - 0.15f, h / 2, mid}, Color::fromBytes(160, 162, 166));
    // Beams across the ceiling, a strip lamp under each.
    for (int i = 0; i < 8; ++i) {
        // Eight beams have seven gaps, hence the division by 7. At width 60 they run from x -26 to
        // 26, the outer ones 4 from the hall's edges.
        const float x = -w / 2 + 4.0f + i * (w - 8.0f) / 7;
        // The beam's top reaches slightly into the ceiling slab and the lamp's top slightly into
        // the beam, so no gaps show.
        block(room, "beam" + std::to_string(i), {0.5f, 0.35f, kDepth}, {x, h - 0.45f, mid}, Color::fromBytes(186, 186, 182));
        glowBlock(room, "garageLamp" + std::to_string(i), {0.3f, 0.08f, 4.0f}, {x, h - 0.66f, mid + 1.0f}, kLamp);
    }
}

void props(GameObject& room, float w) {
    // Tyres stacked in the right corner, drums of oil by the door, a workbench between.
    for (int stack = 0; stack < 2; ++stack) {
        for (int i = 0; i < 4 - stack; ++i) {
            // Stacks of four and three stand 1.0 apart, more than the 0.84 diameter, so they do
            // not cut into each other.
            cylinder(room, "tyre" + std::to_string(stack) + std::to_string(i), 0.42f, 0.26f,
                     {w / 2 - 1.0f - 1.0f * stack, 0.45f + 0.28f * i, 7.8f}, kRubber);
        }
    }
    for (int i = 0; i < 3; ++i) {
        // Half of the 0.9 height below y 0.75 puts the drums' base exactly on the floor at 0.3.
        cylinder(room, "drum" + std::to_string(i), 0.3f, 0.9f, {16.0f + 0.7f * i, 0.75f, 8.2f}, i == 1 ? Color::fromBytes(200, 60, 40) : kDrum);
    }
    block(room, "benchTop", {3.2f, 0.12f, 0.9f}, {26.0f, 1.2f, 2.5f}, Color::fromBytes(150, 110, 70));
    block(room, "benchLegs", {3.0f, 0.9f, 0.7f}, {26.0f, 0.75f, 2.5f}, kDark);
    // The bench top ends at y 1.26, which is where the box's underside lies.
    block(room, "toolBox", {0.8f, 0.4f, 0.4f}, {25.4f, 1.46f, 2.5f}, Color::fromBytes(200, 40, 40));
}

}  // namespace

void buildGarageLook(GameObject& room, float width) {
    const float h = kGarageCeilingY - kGarageFloorY;
    hall(room, width, h);
    floorMarks(room, width);
    backWall(room, width, h);
    props(room, width);
}

}  // namespace vorn::hq
