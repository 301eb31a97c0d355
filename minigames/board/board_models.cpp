/*
 * Builds the meeting hall and its figures out of simple meshes. buildHall() lays the floor, walls,
 * benches and flags, buildMember() puts a seated person on the spot seatPosition() gives, and the
 * remaining builders hang a mark, rosette, gavel or star on a member. Nearly all pieces go through
 * shape(), which makes a child object with a mesh and one colour. The builders that return an
 * object hand back a plain pointer to a child of the object passed in, and leave animation,
 * scaling and removal to the caller.
 */
#include "minigames/board/board_models.h"

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/animation/animator.h"
#include "engine/animation/pose_rig.h"
#include "models/chair.h"
#include "models/flag.h"
#include "models/person.h"
#include "state/current_game.h"
#include "ui/theme.h"

namespace vorn {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

constexpr Color kFloor = Color::fromBytes(150, 112, 84);
constexpr Color kCarpet = Color::fromBytes(128, 36, 44);
constexpr Color kBench = Color::fromBytes(96, 62, 40);
constexpr Color kWall = Color::fromBytes(226, 218, 200);
constexpr Color kMark = Color::fromBytes(228, 38, 38);
constexpr Color kSmash = Color::fromBytes(255, 214, 64);
constexpr Color kGavelWood = Color::fromBytes(120, 70, 36);
constexpr Color kSuit = Color::fromBytes(70, 74, 88);

// The position is local to the parent, so the parts of a mark move, turn and scale with it. The
// mesh may be shared between objects, while the material is made anew for each.
GameObject* shape(GameObject& parent, const char* name, const std::shared_ptr<engine::Mesh>& mesh, Color color, Vector3 at,
                  bool lit = true) {
    GameObject* object = GameObject::create(name, &parent);
    object->transform().setLocalPosition(at);
    engine::Material material;
    material.color = color;
    material.lit = lit;
    object->addComponent<engine::MeshRenderer>(mesh, material);
    return object;
}

std::shared_ptr<engine::Mesh> boxMesh(Vector3 size) { return engine::Mesh::create(engine::Primitives::box(size)); }

const std::shared_ptr<engine::Mesh>& starMesh() {
    static const auto mesh = [] {
        std::vector<engine::Vector2> outline;
        // Sixteen corners, 22.5 degrees apart, alternate between radius 0.45 and 0.2, which makes
        // eight points. Sine goes to x and cosine to y, so corner 0 is the top point (0, 0.45) and
        // corner 4 the one at (0.45, 0).
        for (int i = 0; i < 16; ++i) {
            const float angle = std::numbers::pi_v<float> * static_cast<float>(i) / 8.0f;
            const float r = i % 2 == 0 ? 0.45f : 0.2f;
            outline.push_back({std::sin(angle) * r, std::cos(angle) * r});
        }
        return engine::Mesh::create(engine::Primitives::extrudedPolygon(outline, 0.06f));
    }();
    return mesh;
}

}  // namespace

Vector3 BoardModels::seatPosition(int row, int seat) {
    // Seats run towards -x at 0.8 m, with 1.6 m more at each aisle. Seat 3 is at x 2.4, seat 4 at
    // 4.8 - 1.6 - 3.2 = 0 and seat 7 at -2.4, so the middle block centres on kCentreX. Row 0 is
    // nearest the chair at z -3, row 3 farthest at 1.5.
    const float gap = seat < 4 ? 0.0f : (seat < 8 ? 1.6f : 3.2f);
    return {4.8f - gap - 0.8f * static_cast<float>(seat), 0.0f, 1.5f * static_cast<float>(row) - 3.0f};
}

void BoardModels::buildHall(GameObject& root, GameObject& hall) {
    GameObject* floor = shape(root, "floor", engine::Mesh::create(engine::Primitives::plane(40, 40)), kFloor, {0, 0, 0});
    // The floor shares the members' layer and has its own collider, so a tap that misses the
    // members can still hit something.
    floor->setLayer(kGroundLayer);
    floor->addComponent<engine::BoxCollider>(Vector3{40, 0.02f, 40});
    // Raised a centimetre, because two surfaces in the same plane would flicker.
    shape(root, "carpet", engine::Mesh::create(engine::Primitives::plane(1.4f, 9)), kCarpet, {kCentreX, 0.01f, -2.5f});
    shape(root, "backWall", boxMesh({24, 8, 0.3f}), kWall, {kCentreX, 4, 4.5f});
    shape(root, "leftWall", boxMesh({0.3f, 8, 20}), kWall, {kCentreX + 8.5f, 4, -4});
    shape(root, "rightWall", boxMesh({0.3f, 8, 20}), kWall, {kCentreX - 8.5f, 4, -4});
    // A bench in front of every block of every row hides the seated members' legs.
    static const auto bench = boxMesh({3.1f, 0.8f, 0.35f});
    for (int row = 0; row < kRows; ++row) {
        for (int block = 0; block < 3; ++block) {
            // The mean of the block's first and last seat centres the bench: for block 1, (0 -
            // 2.4) / 2 = -1.2. At 3.1 m wide it reaches 0.35 m past the outer seats.
            const Vector3 first = seatPosition(row, block * 4);
            const Vector3 last = seatPosition(row, block * 4 + 3);
            shape(hall, "bench", bench, kBench, {(first.x + last.x) * 0.5f, 0.4f, first.z - 0.45f});
        }
    }
    shape(root, "dais", boxMesh({5, 0.5f, 2.4f}), kBench, {kCentreX, 0.25f, -7.2f});
    // The height 1.05 is the dais's 0.5 plus half the desk's own 1.1, so the desk stands on the
    // dais. Change one and the other must follow.
    shape(root, "chairDesk", boxMesh({3.2f, 1.1f, 0.7f}), kGavelWood, {kCentreX, 1.05f, -6.4f});
    const models::FlagLook look{.primary = CurrentGame::partyColor(),
                                .secondary = Color::white(),
                                .texture = CurrentGame::partyFlagTexture,
                                .poleHeight = 3.2f,
                                .clothWidth = 1.2f,
                                .clothHeight = 0.8f};
    for (float x : {kCentreX - 4.0f, kCentreX + 4.0f}) {
        GameObject* flag = models::buildFlag(&root, look);
        flag->transform().setLocalPosition({x, 0.5f, -7.8f});
        flag->transform().setLocalEulerAngles({0, 180, 0});
    }
}

GameObject* BoardModels::buildMember(GameObject& hall, int row, int seat) {
    GameObject* member = GameObject::create("muhalif", &hall);
    member->setLayer(kGroundLayer);
    member->transform().setLocalPosition(seatPosition(row, seat));
    member->transform().setLocalEulerAngles({0, 180, 0});
    // Muhalif finds this child by its name to raise and lower it. The tap target and the marks
    // hang on the member itself, so they keep their height while the body moves.
    GameObject* body = GameObject::create("Body", member);
    body->transform().setLocalPosition({0, kSeatedDrop, 0});
    // The index differs for each seat, from 0 to 47: row 2, seat 5 gives 2 * 12 + 5 = 29.
    models::buildPerson(body, models::crowdLook(row * kSeats + seat, kSuit));
    auto* target = member->addComponent<engine::BoxCollider>(Vector3{0.7f, 1.9f, 0.7f});
    // Half the box's height, so the target reaches from the floor to 1.9 m.
    target->setCenter({0, 0.95f, 0});
    target->setEnabled(false);
    auto* animator = member->addComponent<engine::Animator>();
    animator->setController("Animators/Muhalif");
    member->addComponent<engine::PoseRig>();
    return member;
}

GameObject* BoardModels::buildUnlem(GameObject& member) {
    static const auto bar = boxMesh({0.14f, 0.42f, 0.14f});
    static const auto dot = boxMesh({0.14f, 0.14f, 0.14f});
    GameObject* mark = GameObject::create("unlem", &member);
    mark->transform().setLocalPosition({0, 2.15f, 0});
    // The bar spans 0.14 to 0.56 and the dot ends at 0.07, which leaves the gap between them.
    shape(*mark, "bar", bar, kMark, {0, 0.35f, 0}, false);
    shape(*mark, "dot", dot, kMark, {0, 0, 0}, false);
    return mark;
}

GameObject* BoardModels::buildCheer(GameObject& member) {
    static const auto disc = engine::Mesh::create(engine::Primitives::cylinder(0.22f, 0.05f, 18));
    GameObject* cheer = GameObject::create("cheer", &member);
    cheer->transform().setLocalPosition({0, 2.35f, 0});
    GameObject* rim = shape(*cheer, "rim", disc, Theme::ok, {0, 0, 0}, false);
    // The cylinder stands along y; a quarter turn about x makes its flat side face forwards.
    rim->transform().setLocalEulerAngles({90, 0, 0});
    GameObject* face = shape(*cheer, "face", disc, CurrentGame::partyColor(), {0, 0, -0.03f}, false);
    face->transform().setLocalEulerAngles({90, 0, 0});
    // The disc's radius lies in x and z before the turn, so those two shrink it to 0.154 and y
    // keeps the thickness.
    face->transform().setLocalScale({0.7f, 1.0f, 0.7f});
    return cheer;
}

GameObject* BoardModels::buildGavel(GameObject& member) {
    static const auto handle = engine::Mesh::create(engine::Primitives::cylinder(0.05f, 1.2f, 10));
    static const auto head = engine::Mesh::create(engine::Primitives::cylinder(0.16f, 0.5f, 14));
    GameObject* gavel = GameObject::create("gavel", &member);
    gavel->transform().setLocalPosition({kGavelSide, 3.3f, 0});
    gavel->transform().setLocalEulerAngles({0, 180, -90});
    // Centred at minus half its length, the handle ends at the gavel's origin. Turning the gavel
    // therefore swings the head round the grip.
    shape(*gavel, "handle", handle, kGavelWood, {0, -0.6f, 0});
    GameObject* top = shape(*gavel, "head", head, kGavelWood, {0, -1.25f, 0});
    top->transform().setLocalEulerAngles({90, 0, 0});
    return gavel;
}

GameObject* BoardModels::buildSmash(GameObject& member) {
    GameObject* smash = shape(member, "smash", starMesh(), kSmash, {0, 1.95f, 0}, false);
    // Starts small, with points 0.09 m long, for the caller to enlarge.
    smash->transform().setLocalScale({0.2f, 0.2f, 0.2f});
    return smash;
}

}  // namespace vorn
