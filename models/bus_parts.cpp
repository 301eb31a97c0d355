/*
 * Builds the engine, music and roof parts as small meshes in the local space of their mount, and
 * hangs them there as named objects. Each mesh is requested from SharedMeshes by a key together
 * with the function that makes it, while the colour is given per part, so a colour change needs no
 * new key but a change of shape does. Within a part, one object is the root that is returned and
 * the rest are its children.
 */
#include "models/bus_parts.h"

#include <string>

#include "engine/render/primitives.h"
#include "models/flag.h"
#include "models/mesh_builder.h"
#include "models/model_part.h"
#include "models/palette.h"
#include "models/shared_meshes.h"

namespace models {

using engine::Color;
using engine::GameObject;
using engine::MeshData;

namespace {

constexpr Color kCabinet{0.08f, 0.08f, 0.09f};
constexpr Color kCone{0.38f, 0.38f, 0.4f};
constexpr Color kHorn{0.86f, 0.86f, 0.84f};
// Deck half sizes as seen from the roof mount.
constexpr float kDeckHalfLength = 2.3f;
// Half the distance between the side rails; the banners and flags are placed a few centimetres
// outside it.
constexpr float kRailX = 1.13f;

// Spans z -0.03 to 0, its inner face on the bus's back. The slats of louvres() start at -0.03, so
// the two depths belong together.
MeshData grille(float width) {
    MeshBuilder grille;
    grille.box({width, 0.6f, 0.03f}, {0, 1.15f, -0.015f});
    return grille.build();
}

MeshData louvres(float width, bool pipes) {
    MeshBuilder chrome;
    // Five slats from y 0.93 to 1.37, which stay within the grille's 0.85 to 1.45 and leave 0.05 m
    // of it free at each end.
    for (int i = 0; i < 5; ++i) chrome.box({width - 0.1f, 0.04f, 0.02f}, {0, 0.93f + i * 0.11f, -0.04f});
    chrome.add(engine::Primitives::cylinder(0.05f, 0.3f, 8), {{0.8f, 0.32f, -0.12f}, {90, 0, 0}});
    if (pipes) {
        for (int side = -1; side <= 1; side += 2) {
            // A frustum grows upward from its base: the pipe runs from y 1.0 to 3.4, and the
            // flared tip starts at that same 3.4.
            chrome.frustum(0.07f, 0.07f, 2.4f, 8, {{side * 1.08f, 1.0f, -0.12f}});
            chrome.frustum(0.07f, 0.1f, 0.15f, 8, {{side * 1.08f, 3.4f, -0.12f}});
        }
    }
    return chrome.build();
}

MeshData spoiler() {
    MeshBuilder wing;
    wing.box({2.5f, 0.06f, 0.55f}, {0, 3.18f, 0.45f}, {-6, 0, 0});
    // The struts reach from y 2.80, the bus's roof height, to 3.16, just inside the underside of
    // the wing.
    for (int side = -1; side <= 1; side += 2) wing.box({0.06f, 0.36f, 0.22f}, {side * 0.9f, 2.98f, 0.45f});
    return wing.build();
}

// A horn speaker on its post, the mouth toward +z.
void addHorn(MeshBuilder& horns, MeshBuilder& posts, float x, float z) {
    posts.box({0.04f, 0.34f, 0.04f}, {x, 0.17f, z});
    // Turned 90 degrees about x, the frustum's upward axis points to +z, so the narrow end lies at
    // z - 0.2 and the wide mouth at z + 0.25.
    horns.frustum(0.05f, 0.2f, 0.45f, 8, {{x, 0.36f, z - 0.2f}, {90, 0, 0}});
}

MeshData cabinets() {
    MeshBuilder boxes;
    // The boxes stand on y 0.08, the difference between kDeckHeight and kRoofHeight, and their
    // front faces lie at z -0.25.
    for (int side = -1; side <= 1; side += 2) boxes.box({0.6f, 1.0f, 0.5f}, {side * 0.75f, 0.58f, -0.5f});
    return boxes.build();
}

MeshData cones() {
    MeshBuilder cones;
    for (int side = -1; side <= 1; side += 2) {
        // The discs are 0.03 m thick around z -0.24, so they sink 0.005 m into the cabinet front
        // and stand out by the rest.
        cones.add(engine::Primitives::cylinder(0.2f, 0.03f, 12), {{side * 0.75f, 0.45f, -0.24f}, {90, 0, 0}});
        cones.add(engine::Primitives::cylinder(0.09f, 0.03f, 10), {{side * 0.75f, 0.86f, -0.24f}, {90, 0, 0}});
    }
    return cones.build();
}

// Hangs one horn per entry of `xs` on the mount, with the posts as a child in another colour. The
// key comes from `name` alone, so a name must always go with the same positions.
GameObject* hornSet(GameObject& mount, const char* name, std::initializer_list<float> xs) {
    const std::string key = std::string("bus.music.") + name;
    // Horns and posts are laid out in one pass and only the wanted mesh is kept. The lambda holds
    // `xs` by reference, so it has to run before hornSet returns.
    auto build = [&](bool wantPosts) {
        MeshBuilder horns, posts;
        for (float x : xs) addHorn(horns, posts, x, 0.5f);
        return wantPosts ? posts.build() : horns.build();
    };
    engine::MeshRenderer* part = addPart(mount, name, SharedMeshes::get(key, [&] { return build(false); }), kHorn);
    addPart(part->gameObject(), "Posts", SharedMeshes::get(key + ".posts", [&] { return build(true); }), palette::kTrim);
    return &part->gameObject();
}

MeshData banners() {
    MeshBuilder boards;
    // The side boards stand just outside the rail, x 1.145 to 1.175 against 1.13. The front gets a
    // board too, the rear none.
    for (int side = -1; side <= 1; side += 2) boards.box({0.03f, 0.5f, 2 * kDeckHalfLength - 0.1f}, {side * (kRailX + 0.03f), 0.5f, 0});
    boards.box({2 * kRailX, 0.5f, 0.03f}, {0, 0.5f, kDeckHalfLength + 0.03f});
    return boards.build();
}

MeshData lampPosts() {
    MeshBuilder posts;
    for (int side = -1; side <= 1; side += 2) posts.frustum(0.04f, 0.03f, 1.7f, 6, {{side * 0.95f, 0, -kDeckHalfLength + 0.15f}});
    return posts.build();
}

MeshData lampHeads() {
    MeshBuilder heads;
    // The heads overlap the post tops, 1.64 against 1.7, and the 20 degree turn tips their +z face
    // down toward the deck.
    for (int side = -1; side <= 1; side += 2) heads.box({0.3f, 0.22f, 0.22f}, {side * 0.95f, 1.75f, -kDeckHalfLength + 0.2f}, {20, 0, 0});
    return heads.build();
}

}  // namespace

GameObject* buildBusEngine(GameObject& mount, BusEngine engine, Color accent) {
    const bool pipes = engine != BusEngine::Standard;
    const char* name = engine == BusEngine::Standard ? "StandardEngine" : engine == BusEngine::Strong ? "StrongEngine" : "RacingEngine";
    // Strong and Racing share the piped mesh and differ only in name and spoiler. The width is not
    // in the key, so a second width would need keys of its own.
    auto chrome = SharedMeshes::get(pipes ? "bus.engine.piped" : "bus.engine.plain", [&] { return louvres(1.6f, pipes); });
    engine::MeshRenderer* part = addPart(mount, name, chrome, palette::kChrome);
    addPart(part->gameObject(), "Grille", SharedMeshes::get("bus.engine.grille", [] { return grille(1.6f); }), palette::kTrim);
    if (engine == BusEngine::Racing) addPart(part->gameObject(), "Spoiler", SharedMeshes::get("bus.engine.spoiler", spoiler), accent);
    return &part->gameObject();
}

GameObject* buildBusMusic(GameObject& mount, BusMusic music) {
    if (music == BusMusic::Horns) return hornSet(mount, "Horns", {-0.6f, 0.6f});
    if (music == BusMusic::DoubleHorns) return hornSet(mount, "DoubleHorns", {-0.85f, -0.35f, 0.35f, 0.85f});
    // Reached for SpeakerStack: the horns of DoubleHorns again, under their own name and key, with
    // the cabinets added below them.
    GameObject* stack = hornSet(mount, "SpeakerStack", {-0.85f, -0.35f, 0.35f, 0.85f});
    engine::MeshRenderer* boxes = addPart(*stack, "Cabinets", SharedMeshes::get("bus.music.cabinets", cabinets), kCabinet);
    addPart(boxes->gameObject(), "Cones", SharedMeshes::get("bus.music.cones", cones), kCone);
    return stack;
}

GameObject* buildBusRoof(GameObject& mount, BusRoof roof, Color accent) {
    if (roof == BusRoof::Bare) return nullptr;
    if (roof == BusRoof::Flags) {
        GameObject* flags = addNode(mount, "Flags");
        const FlagLook small{accent, Color::white(), nullptr, 1.7f, 0.6f, 0.4f};
        for (int side = -1; side <= 1; side += 2) {
            for (int i = 0; i < 3; ++i) {
                GameObject* flag = buildFlag(flags, small);
                flag->setName(std::string(side < 0 ? "Left" : "Right") + std::to_string(i + 1));
                // Three flags per side at z -1.6, 0 and 1.6, so number 1 is the rearmost; negative
                // x is the left.
                flag->transform().setLocalPosition({side * (kRailX + 0.05f), 0, -1.6f + 1.6f * i});
                // The cloth hangs outward from the rail on both sides.
                flag->transform().setLocalEulerAngles({0, side < 0 ? 180.0f : 0.0f, 0});
            }
        }
        return flags;
    }
    engine::MeshRenderer* stage = addPart(mount, "Stage", SharedMeshes::get("bus.roof.banners", banners), accent);
    addPart(stage->gameObject(), "LampPosts", SharedMeshes::get("bus.roof.lampposts", lampPosts), palette::kTrim);
    addGlowingPart(stage->gameObject(), "Lamps", SharedMeshes::get("bus.roof.lamps", lampHeads), palette::kHeadlight);
    return &stage->gameObject();
}

}  // namespace models
