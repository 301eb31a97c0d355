/*
 * Builds a lectern from three shared meshes plus an empty node marking the speaker's place, with
 * colours and logo set on the parts' materials so that differing podiums can share geometry.
 */
#include "models/podium.h"

#include "engine/render/primitives.h"
#include "models/mesh_builder.h"
#include "models/model_part.h"
#include "models/palette.h"
#include "models/shared_meshes.h"

namespace models {

using engine::MeshData;

namespace {

constexpr float kWidth = 0.65f;
constexpr float kFrontZ = 0.24f;
// Used for both the panel's box and its UV window, so the picture keeps covering the panel when
// these change.
constexpr float kPanelHalf = 0.24f, kPanelBottom = 0.42f, kPanelTop = 0.98f;

MeshData bodyMesh() {
    // Side view: a plinth, a body narrowing to the floor, and a reading top sloping to the speaker.
    return MeshBuilder()
        .profile({{-0.2f, 0.1f}, {kFrontZ - 0.02f, 0.1f}, {kFrontZ, 1.18f}, {-0.26f, 1.05f}}, kWidth)
        .box({kWidth + 0.1f, 0.1f, 0.55f}, {0, 0.05f, 0.02f})
        .build();
}

MeshData frontMesh() {
    return MeshBuilder()
        .box({2 * kPanelHalf, kPanelTop - kPanelBottom, 0.02f}, {0, (kPanelTop + kPanelBottom) * 0.5f, kFrontZ + 0.005f})
        .projectFrontUvs(-kPanelHalf, kPanelHalf, kPanelBottom, kPanelTop)
        .build();
}

// The stem is turned 35 degrees toward the speaker about its middle at y 1.25, which puts its
// upper end at 1.25 + 0.16 * cos 35 = 1.38 and z = -0.09, where the head sits.
MeshData microphoneMesh() {
    return MeshBuilder()
        .box({0.015f, 0.32f, 0.015f}, {0, 1.25f, 0.0f}, {-35, 0, 0})
        .add(engine::Primitives::sphere(0.035f, 8, 6), {{0, 1.38f, -0.09f}})
        .build();
}

}  // namespace

engine::GameObject* buildPodium(engine::GameObject* parent, const PodiumLook& look) {
    engine::GameObject* podium = engine::GameObject::create("Podium", parent);
    addPart(*podium, "Body", SharedMeshes::get("podium.body", bodyMesh), look.body);
    engine::MeshRenderer* front = addPart(*podium, "Front", SharedMeshes::get("podium.front", frontMesh), look.front);
    front->material.texture = look.frontTexture;
    addPart(*podium, "Microphone", SharedMeshes::get("podium.microphone", microphoneMesh), palette::kTrim);
    addNode(*podium, "Stand", {0, 0, -0.55f});
    return podium;
}

}  // namespace models
