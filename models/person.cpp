/*
 * Assembles a low-poly person from simple solids and changes its colours and arm pose afterwards.
 * The meshes come from SharedMeshes under fixed keys and the colours go on the parts' materials,
 * so people of different looks share geometry. buildPerson adds the parts, then paints, then
 * poses, and adds a flag last, because the later steps find the parts by name. paintPerson and
 * setArmPose can be called again on the finished object.
 */
#include "models/person.h"

#include <array>

#include "engine/core/quaternion.h"
#include "engine/render/primitives.h"
#include "models/mesh_builder.h"
#include "models/model_part.h"
#include "models/shared_meshes.h"

namespace models {

using engine::Color;
using engine::GameObject;
using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

namespace {

// A sleeve is 0.09 wide, so its inner side lies at 0.255 - 0.045 = 0.21, just inside the torso's
// half width of 0.22, and no gap shows at the shoulder.
constexpr float kShoulderX = 0.255f;
constexpr float kShoulderY = 1.43f;
constexpr float kHandDrop = 0.6f;
constexpr float kChestZ = 0.11f;
// Arms raised a little outward of straight up.
constexpr float kRaisedDegrees = 160.0f;

MeshData legsMesh() {
    MeshBuilder legs;
    for (int side = -1; side <= 1; side += 2) legs.box({0.15f, 0.82f, 0.17f}, {side * 0.085f, 0.49f, 0});
    legs.box({0.34f, 0.14f, 0.2f}, {0, 0.9f, 0});
    return legs.build();
}

MeshData shoesMesh() {
    MeshBuilder shoes;
    for (int side = -1; side <= 1; side += 2) shoes.box({0.13f, 0.08f, 0.26f}, {side * 0.085f, 0.04f, 0.03f});
    return shoes.build();
}

MeshData torsoMesh() {
    // Seen from the front: narrow at the waist, broad at the shoulders.
    const std::vector<Vector2> front{{-0.17f, 0.88f}, {0.17f, 0.88f}, {0.22f, 1.4f}, {0.19f, 1.48f}, {-0.19f, 1.48f}, {-0.22f, 1.4f}};
    return MeshBuilder().add(engine::Primitives::extrudedPolygon(front, 2 * kChestZ), {{0, 0, -kChestZ}}).build();
}

MeshData headMesh() {
    MeshBuilder head;
    head.frustum(0.055f, 0.05f, 0.12f, 6, {{0, 1.46f, 0}});
    head.add(engine::Primitives::sphere(0.115f, 8, 6), {{0, 1.66f, 0}, {}, {0.92f, 1.1f, 1.0f}});
    head.box({0.03f, 0.05f, 0.04f}, {0, 1.64f, 0.115f});
    return head.build();
}

MeshData hairMesh() {
    MeshBuilder hair;
    hair.box({0.23f, 0.07f, 0.245f}, {0, 1.77f, -0.01f});
    hair.box({0.23f, 0.17f, 0.07f}, {0, 1.69f, -0.085f});
    for (int side = -1; side <= 1; side += 2) hair.box({0.03f, 0.1f, 0.14f}, {side * 0.105f, 1.72f, -0.04f});
    return hair.build();
}

// The origin is the shoulder, not the middle of the sleeve, so turning the part swings the whole
// arm: the box runs from 0.02 above the joint to 0.54 below it.
MeshData sleeveMesh() { return MeshBuilder().box({0.09f, 0.56f, 0.1f}, {0, -0.26f, 0}).build(); }
MeshData handMesh() { return MeshBuilder().box({0.07f, 0.1f, 0.08f}, {0, 0, 0}).build(); }

MeshData badgeMesh() {
    return MeshBuilder()
        .add(engine::Primitives::cylinder(0.045f, 0.012f, 10), {{}, {90, 0, 0}})
        .projectFrontUvs(-0.045f, 0.045f, -0.045f, 0.045f)
        .build();
}

// Every part of a person is a closed solid.
std::shared_ptr<engine::Mesh> mesh(const char* key, MeshData (*build)()) { return SharedMeshes::getClosed(key, build); }

void addArm(GameObject& person, const char* name, int side) {
    engine::MeshRenderer* sleeve = addPart(person, name, mesh("person.sleeve", sleeveMesh), {}, {side * kShoulderX, kShoulderY, 0});
    addPart(sleeve->gameObject(), "Hand", mesh("person.hand", handMesh), {}, {0, -kHandDrop, 0});
}

// The turn is about z, and the side gives its sign so that each arm swings outward: a right arm at
// 160 degrees points along (0.34, 0.94), a left one at -160 along (-0.34, 0.94). RightUp leaves
// the left arm at 0, hanging down.
float raise(ArmPose pose, int side) {
    const bool up = pose == ArmPose::BothUp || (pose == ArmPose::RightUp && side > 0);
    return up ? side * kRaisedDegrees : 0.0f;
}

// Needs the arms in place and the right one raised, since the flag's turn of -160 degrees cancels
// just that pose. The flag is a child of the hand, so a later setArmPose tilts it with the arm.
void addFlag(GameObject& person, const FlagLook& look) {
    GameObject* hand = person.findChild("RightArm/Hand");
    GameObject* flag = buildFlag(hand, look);
    // Upright in the raised hand, gripped a little below the cloth.
    const engine::Quaternion upright = engine::Quaternion::euler(0, 0, -kRaisedDegrees);
    flag->transform().setLocalRotation(upright);
    // The offset is turned as well because it is given in the hand's own tilted axes. With the
    // default flag it is 2.2 - 0.6 - 0.5 = 1.1, so the flag's origin ends up 1.1 straight below
    // the hand.
    flag->transform().setLocalPosition(upright * Vector3{0, -(look.poleHeight - look.clothHeight - 0.5f), 0});
}

}  // namespace

GameObject* buildPerson(GameObject* parent, const PersonLook& look) {
    GameObject* person = GameObject::create("Person", parent);
    addPart(*person, "Legs", mesh("person.legs", legsMesh), look.trousers);
    addPart(*person, "Shoes", mesh("person.shoes", shoesMesh), look.shoes);
    engine::MeshRenderer* torso = addPart(*person, "Torso", mesh("person.torso", torsoMesh), look.shirt);
    addPart(torso->gameObject(), "Badge", mesh("person.badge", badgeMesh), look.badgeColor, {0.095f, 1.34f, kChestZ + 0.004f});
    engine::MeshRenderer* head = addPart(*person, "Head", mesh("person.head", headMesh), look.skin);
    addPart(head->gameObject(), "Hair", mesh("person.hair", hairMesh), look.hair);
    addArm(*person, "LeftArm", -1);
    addArm(*person, "RightArm", 1);
    paintPerson(*person, look);
    // A flag is held up high, so a flag-bearer has the right arm up at least.
    setArmPose(*person, look.carriesFlag && look.arms == ArmPose::Down ? ArmPose::RightUp : look.arms);
    if (look.carriesFlag) addFlag(*person, look.flag);
    return person;
}

void paintPerson(GameObject& person, const PersonLook& look) {
    paintPart(person, "Legs", look.trousers);
    paintPart(person, "Shoes", look.shoes);
    paintPart(person, "Torso", look.shirt);
    paintPart(person, "Head", look.skin);
    paintPart(person, "Head/Hair", look.hair);
    for (const char* arm : {"LeftArm", "RightArm"}) {
        paintPart(person, arm, look.shirt);
        paintPart(person, std::string(arm) + "/Hand", look.skin);
    }
    if (GameObject* badge = person.findChild("Torso/Badge")) {
        badge->setActive(look.badge);
        auto* renderer = badge->getComponent<engine::MeshRenderer>();
        renderer->material.color = look.badgeColor;
        // Assigned even when null, so repainting with a look that has no logo removes the earlier
        // one.
        renderer->material.texture = look.badgeTexture;
    }
}

void setArmPose(GameObject& person, ArmPose pose) {
    for (int side = -1; side <= 1; side += 2) {
        if (GameObject* arm = person.findChild(side < 0 ? "LeftArm" : "RightArm")) {
            arm->transform().setLocalEulerAngles({0, 0, raise(pose, side)});
        }
    }
}

// Shoes, arms, badge and flag keep the PersonLook defaults. Index 1 takes skin 3, hair 7 % 5 = 2
// and trousers 5 % 4 = 1. Skin and hair both repeat after 5 members and trousers after 4, so a
// whole look returns after 20.
PersonLook crowdLook(int index, Color shirt) {
    static constexpr std::array<Color, 5> skins{{{0.96f, 0.8f, 0.69f}, {0.87f, 0.68f, 0.53f}, {0.76f, 0.57f, 0.42f},
                                                 {0.6f, 0.43f, 0.3f}, {0.42f, 0.29f, 0.2f}}};
    static constexpr std::array<Color, 5> hairs{{{0.1f, 0.08f, 0.07f}, {0.3f, 0.19f, 0.1f}, {0.55f, 0.38f, 0.2f},
                                                 {0.62f, 0.62f, 0.6f}, {0.2f, 0.13f, 0.08f}}};
    static constexpr std::array<Color, 4> trousers{{{0.2f, 0.22f, 0.3f}, {0.3f, 0.3f, 0.32f}, {0.38f, 0.32f, 0.24f},
                                                    {0.12f, 0.12f, 0.14f}}};
    // Co-prime strides, so neighbours in a crowd rarely share a whole look.
    const auto pick = [index](int stride, size_t size) {
        const int n = static_cast<int>(size);
        // The second modulo keeps a negative index inside the table: for index -1, stride 3 and
        // size 5, -3 % 5 is -3, and (-3 + 5) % 5 gives 2.
        return static_cast<size_t>(((index * stride) % n + n) % n);
    };
    PersonLook look;
    look.skin = skins[pick(3, skins.size())];
    look.hair = hairs[pick(7, hairs.size())];
    look.trousers = trousers[pick(5, trousers.size())];
    look.shirt = shirt;
    return look;
}

}  // namespace models
