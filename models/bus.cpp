/*
 * Models the campaign bus from code, with its front towards +z, the driver's side at -x and the
 * ground at y = 0. Each mesh function returns one part in the bus's own coordinates, all measured
 * from the shared constants, so parts line up without offsets of their own. buildBus puts them
 * together with the look's colours and text and adds empty mounts, which fitBusParts then fills.
 * The same fitBusParts can be called later on a finished bus to swap its equipment.
 */
#include "models/bus.h"

#include <cmath>
#include <numbers>
#include <vector>

#include "engine/render/font.h"
#include "engine/render/world_text.h"
#include "models/bus_parts.h"
#include "models/mesh_builder.h"
#include "models/model_part.h"
#include "models/palette.h"
#include "models/shared_meshes.h"
#include "models/wheel.h"

namespace models {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kHalfLength = bus::kLength * 0.5f;
constexpr float kHalfWidth = bus::kWidth * 0.5f;
constexpr float kFloor = 0.42f;
constexpr float kWheelRadius = 0.52f;
constexpr float kRearAxle = -3.3f;
constexpr float kFrontAxle = 3.55f;
constexpr float kArch = 0.66f;
constexpr float kNoseBottom = 1.2f;
constexpr float kNoseTop = 2.62f;
// The front leans back by this much between the nose's bottom and top; halfway, at height 1.91, it
// stands 0.075 behind the bumper line.
constexpr float kNoseLean = 0.15f;
// The deck covers the roof from just behind the middle to the front third.
constexpr float kDeckRear = -0.8f;
constexpr float kDeckFront = 3.8f;

// Where the sloping front stands at a height.
float noseZ(float y) { return kHalfLength - kNoseLean * (y - kNoseBottom) / (kNoseTop - kNoseBottom); }

// Adds a wheel opening as points (z, height), from rear to front: up from the floor line, over a
// half circle around the axle and down again. The angle runs from pi to 0 in six steps, and the
// middle one reaches 0.52 + 0.66 = 1.18. The arch is 0.14 wider than the wheel all round.
void addArch(std::vector<Vector2>& outline, float axle) {
    outline.push_back({axle - kArch, kFloor});
    for (int step = 0; step <= 6; ++step) {
        const float angle = std::numbers::pi_v<float> * (1.0f - step / 6.0f);
        outline.push_back({axle + kArch * std::cos(angle), kWheelRadius + kArch * std::sin(angle)});
    }
    outline.push_back({axle + kArch, kFloor});
}

// The outline runs once round the side: along the floor to the front, up the nose and back over
// the roof. The rear arch has to be added before the front one, or the outline would cross itself.
// The side texture is stretched over the full length and from floor to roof, so a skin covers the
// whole side once.
engine::MeshData bodyMesh() {
    std::vector<Vector2> side{{-kHalfLength, kFloor}};
    addArch(side, kRearAxle);
    addArch(side, kFrontAxle);
    side.insert(side.end(), {{kHalfLength, kFloor},
                             {kHalfLength, kNoseBottom},
                             {noseZ(kNoseTop), kNoseTop},
                             {noseZ(kNoseTop) - 0.2f, bus::kRoofHeight},
                             {-kHalfLength + 0.12f, bus::kRoofHeight},
                             {-kHalfLength, bus::kRoofHeight - 0.1f}});
    return MeshBuilder()
        .profile(side, bus::kWidth)
        .projectSideUvs(-kHalfLength, kHalfLength, kFloor, bus::kRoofHeight)
        .build();
}

// A thin sheet lying on the sloping front between two heights.
std::vector<Vector2> onNose(float bottom, float top, float offset) {
    return {{noseZ(bottom), bottom}, {noseZ(bottom) + offset, bottom}, {noseZ(top) + offset, top}, {noseZ(top), top}};
}

// Seven panes share the row evenly: (8.9 - 6 * 0.14) / 7 gives about 1.15 each. The panes are
// 0.025 thick and centred 0.012 outside the wall, so they stand just clear of it and don't flicker
// against the body.
engine::MeshData windowsMesh() {
    MeshBuilder windows;
    constexpr float paneBottom = 1.5f, paneTop = 2.5f, gap = 0.14f;
    constexpr float rowStart = -5.0f, rowEnd = 3.9f;
    constexpr int panes = 7;
    const float pane = (rowEnd - rowStart - gap * (panes - 1)) / panes;
    for (int side = -1; side <= 1; side += 2) {
        const float x = side * (kHalfWidth + 0.012f);
        for (int i = 0; i < panes; ++i) {
            const float z = rowStart + pane * 0.5f + i * (pane + gap);
            windows.box({0.025f, paneTop - paneBottom, pane}, {x, (paneTop + paneBottom) * 0.5f, z});
        }
    }
    // The driver's window on the left, the door on the right.
    windows.box({0.025f, 1.0f, 0.95f}, {-(kHalfWidth + 0.012f), 2.0f, 4.65f});
    windows.box({0.025f, 1.95f, 0.9f}, {kHalfWidth + 0.012f, 1.5f, 4.6f});
    // The windscreen follows the slope of the nose and stops at 2.36, just under the sign that
    // starts at 2.42.
    windows.profile(onNose(1.3f, 2.36f, 0.03f), bus::kWidth - 0.3f);
    windows.box({bus::kWidth - 0.4f, 0.8f, 0.025f}, {0, 2.1f, -kHalfLength - 0.012f});
    return windows.build();
}

engine::MeshData trimMesh() {
    MeshBuilder trim;
    trim.box({bus::kWidth + 0.06f, 0.3f, 0.18f}, {0, 0.55f, kHalfLength + 0.04f});
    trim.box({bus::kWidth + 0.06f, 0.3f, 0.18f}, {0, 0.55f, -kHalfLength - 0.04f});
    trim.box({1.3f, 0.22f, 0.03f}, {0, 0.92f, kHalfLength + 0.01f});
    // The door's rubber seam and the mirrors on their arms.
    trim.box({0.03f, 1.95f, 0.04f}, {kHalfWidth + 0.02f, 1.5f, 4.6f});
    for (int side = -1; side <= 1; side += 2) {
        trim.box({0.3f, 0.04f, 0.04f}, {side * (kHalfWidth + 0.12f), 2.35f, 5.25f});
        trim.box({0.06f, 0.4f, 0.16f}, {side * (kHalfWidth + 0.27f), 2.15f, 5.25f});
        // A dark skirt between the arches.
        trim.box({0.02f, 0.14f, kFrontAxle - kRearAxle - 2 * kArch - 0.1f},
                 {side * (kHalfWidth + 0.005f), kFloor + 0.07f, (kFrontAxle + kRearAxle) * 0.5f});
    }
    return trim.build();
}

// At height 0.92 the front is still upright, since the slope only begins at 1.2, so plain boxes
// lie flat on it.
engine::MeshData headlightsMesh() {
    MeshBuilder lights;
    for (int side = -1; side <= 1; side += 2) lights.box({0.36f, 0.16f, 0.04f}, {side * 0.88f, 0.92f, kHalfLength + 0.01f});
    return lights.build();
}

engine::MeshData tailLightsMesh() {
    MeshBuilder lights;
    for (int side = -1; side <= 1; side += 2) lights.box({0.18f, 0.5f, 0.04f}, {side * 1.0f, 1.0f, -kHalfLength - 0.01f});
    return lights.build();
}

// The top at 2.7 is above the nose's own top; noseZ carries the same slope on, so the sign stays
// one straight sheet.
engine::MeshData signMesh() { return MeshBuilder().profile(onNose(2.42f, 2.7f, 0.04f), bus::kWidth - 0.5f).build(); }

// Fills the space from the roof up to the deck height, so the platform rests on the roof with no
// gap.
engine::MeshData deckMesh() {
    const float length = kDeckFront - kDeckRear;
    return MeshBuilder()
        .box({bus::kWidth - 0.2f, bus::kDeckHeight - bus::kRoofHeight, length},
             {0, (bus::kDeckHeight + bus::kRoofHeight) * 0.5f, (kDeckFront + kDeckRear) * 0.5f})
        .build();
}

// Five posts a side stand 1.15 apart, from z = -0.8 to 3.8, with a bar at the top and one halfway
// up.
engine::MeshData railingMesh() {
    MeshBuilder rail;
    constexpr float height = 0.95f, bar = 0.04f;
    const float x = kHalfWidth - 0.12f;
    const float top = bus::kDeckHeight + height, middle = bus::kDeckHeight + height * 0.5f;
    const float length = kDeckFront - kDeckRear, centreZ = (kDeckFront + kDeckRear) * 0.5f;
    for (int side = -1; side <= 1; side += 2) {
        for (int i = 0; i <= 4; ++i) {
            rail.box({bar, height, bar}, {side * x, bus::kDeckHeight + height * 0.5f, kDeckRear + length * i / 4.0f});
        }
        rail.box({bar, bar, length}, {side * x, top, centreZ});
        rail.box({bar, bar, length}, {side * x, middle, centreZ});
    }
    for (float y : {top, middle}) rail.box({2 * x, bar, bar}, {0, y, kDeckFront});
    // The rear is open where the ladder comes up; the ladder runs down the back.
    for (int side = -1; side <= 1; side += 2) {
        // Each rear bar runs from 0.45 out to the side rail, which leaves an opening 0.9 wide in
        // the middle.
        rail.box({x - 0.45f, bar, bar}, {side * (x + 0.45f) * 0.5f, top, kDeckRear});
        rail.box({bar, bus::kDeckHeight - 0.6f, bar}, {0.55f + side * 0.2f, (bus::kDeckHeight + 0.6f) * 0.5f, -kHalfLength - 0.06f});
    }
    // The number of rungs follows the deck height, so a higher deck gets a longer ladder without
    // other changes.
    for (float y = 0.8f; y < bus::kDeckHeight; y += 0.3f) rail.box({0.4f, bar, bar}, {0.55f, y, -kHalfLength - 0.06f});
    return rail.build();
}

// Without a default font the sign stays blank. The text sits at 2.56, the middle of the sign, and
// 0.06 out from the nose, which is 0.02 in front of the sign's own 0.04 sheet.
void addSignText(GameObject& sign, const std::string& text) {
    auto font = engine::Font::defaultFont(true);
    if (!font) return;
    // Text reads from -z; the sign faces +z.
    GameObject* node = addNode(sign, "Text", {0, 2.56f, noseZ(2.56f) + 0.06f}, {0, 180, 0});
    auto* label = node->addComponent<engine::WorldText>();
    label->setFont(font);
    label->setFontSize(0.2f);
    label->setWidth(bus::kWidth - 0.6f);
    label->setColor({1.0f, 0.78f, 0.2f});
    label->setText(text);
}

}  // namespace

// Meshes are fetched from a shared store by key, so what differs between buses belongs in
// materials, text and mounts, never in the mesh functions. A new part needs a key of its own.
GameObject* buildBus(GameObject* parent, const BusLook& look) {
    GameObject* root = GameObject::create("Bus", parent);
    // Every part of the bus itself is made of boxes and extruded outlines.
    auto mesh = [](const char* key, engine::MeshData (*build)()) { return SharedMeshes::getClosed(key, build); };

    engine::MeshRenderer* body = addPart(*root, "Body", mesh("bus.body", bodyMesh), look.body);
    body->material.texture = look.skin;
    addPart(*root, "Windows", mesh("bus.windows", windowsMesh), palette::kGlass);
    addPart(*root, "Trim", mesh("bus.trim", trimMesh), palette::kTrim);
    addGlowingPart(*root, "Headlights", mesh("bus.headlights", headlightsMesh), palette::kHeadlight);
    addGlowingPart(*root, "TailLights", mesh("bus.taillights", tailLightsMesh), palette::kTailLight);
    engine::MeshRenderer* sign = addPart(*root, "FrontSign", mesh("bus.sign", signMesh), palette::kTintedGlass);
    if (!look.signText.empty()) addSignText(sign->gameObject(), look.signText);

    engine::MeshRenderer* deck = addPart(*root, "RoofPlatform", mesh("bus.deck", deckMesh), palette::kDeck);
    // The railing's heights are measured from the ground, not from the deck, so its parent has to
    // stay at the bus's origin.
    addPart(deck->gameObject(), "Railing", mesh("bus.railing", railingMesh), palette::kChrome);
    addNode(deck->gameObject(), "Stand", {0, bus::kDeckHeight, (kDeckFront + kDeckRear) * 0.5f});

    GameObject* wheels = addNode(*root, "Wheels");
    const float track = kHalfWidth - 0.14f;
    // Wheel centres are one radius above the ground, so the tyres just touch it.
    addWheel(*wheels, "tireFrontLeft", {-track, kWheelRadius, kFrontAxle}, kWheelRadius, 0.32f);
    addWheel(*wheels, "tireFrontRight", {track, kWheelRadius, kFrontAxle}, kWheelRadius, 0.32f);
    addWheel(*wheels, "tireRearLeft", {-track, kWheelRadius, kRearAxle}, kWheelRadius, 0.32f);
    addWheel(*wheels, "tireRearRight", {track, kWheelRadius, kRearAxle}, kWheelRadius, 0.32f);

    // The mounts must exist under these names before fitBusParts runs, because it finds them by
    // path.
    GameObject* parts = addNode(*root, "Parts");
    addNode(*parts, "Engine", {0, 0, -kHalfLength});
    addNode(*parts, "Music", {0, bus::kRoofHeight, kDeckFront});
    addNode(*parts, "Roof", {0, bus::kDeckHeight, (kDeckFront + kDeckRear) * 0.5f});
    fitBusParts(*root, look);
    return root;
}

// Reads only the engine, music, roof and accent of the look; body colour, skin and sign text stay
// as buildBus set them.
void fitBusParts(GameObject& bus, const BusLook& look) {
    auto refit = [&](const char* path, auto build) {
        GameObject* mount = bus.findChild(path);
        // A missing mount is passed over, and the other mounts are still refitted.
        if (!mount) return;
        // At once, so the new part is the only one a look-up by path finds.
        for (GameObject* old : mount->children()) old->destroyImmediate();
        build(*mount);
    };
    refit("Parts/Engine", [&](GameObject& mount) { buildBusEngine(mount, look.engine, look.accent); });
    refit("Parts/Music", [&](GameObject& mount) { buildBusMusic(mount, look.music); });
    refit("Parts/Roof", [&](GameObject& mount) { buildBusRoof(mount, look.roof, look.accent); });
}

}  // namespace models
