/*
 * Assembles a desk from shared meshes under one "Desk" node. Shape and colour are kept apart: the
 * mesh functions take no style, buildDesk chooses pedestals or legs, and finishOf supplies the
 * colours, so Classic and Walnut use the same meshes. The floor is at y = 0.
 */
#include "models/desk.h"

#include "models/mesh_builder.h"
#include "models/model_part.h"
#include "models/palette.h"
#include "models/shared_meshes.h"

namespace models {

using engine::Color;
using engine::MeshData;

namespace {

constexpr float kWidth = 1.6f, kDepth = 0.8f, kHeight = 0.76f, kTop = 0.04f;
constexpr float kPedestalX = 0.57f;

MeshData topMesh() { return MeshBuilder().box({kWidth, kTop, kDepth}, {0, kHeight - kTop * 0.5f, 0}).build(); }

MeshData pedestalsMesh() {
    MeshBuilder frame;
    const float h = kHeight - kTop;
    // Each pedestal spans 0.36 to 0.78 in x, so the top, 0.8 to either side, overhangs it by 2 cm.
    for (int side = -1; side <= 1; side += 2) frame.box({0.42f, h, kDepth - 0.06f}, {side * kPedestalX, h * 0.5f, 0});
    // Fills the gap between the pedestals exactly: 2 * 0.57 - 0.42 = 0.72, from -0.36 to 0.36.
    frame.box({2 * kPedestalX - 0.42f, 0.45f, 0.03f}, {0, h - 0.25f, kDepth * 0.5f - 0.06f});
    return frame.build();
}

MeshData legsMesh() {
    MeshBuilder frame;
    const float h = kHeight - kTop;
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sz = -1; sz <= 1; sz += 2) frame.box({0.05f, h, 0.05f}, {sx * (kWidth * 0.5f - 0.06f), h * 0.5f, sz * (kDepth * 0.5f - 0.06f)});
        // The rail is 0.7 long and ends at z = 0.35, inside the legs, which span 0.315 to 0.365.
        frame.box({0.04f, 0.05f, kDepth - 0.1f}, {sx * (kWidth * 0.5f - 0.06f), h - 0.03f, 0});
    }
    frame.box({kWidth - 0.12f, 0.3f, 0.02f}, {0, h - 0.2f, kDepth * 0.5f - 0.08f});
    return frame.build();
}

// Three drawer pulls down each pedestal, on the sitter's side.
MeshData handlesMesh() {
    MeshBuilder handles;
    for (int side = -1; side <= 1; side += 2) {
        // The pedestal's face is at z = -0.37 and a pull reaches from -0.3925 to -0.3675, so it
        // sinks in slightly and leaves no gap.
        for (int row = 0; row < 3; ++row) handles.box({0.14f, 0.025f, 0.025f}, {side * kPedestalX, 0.16f + row * 0.2f, -kDepth * 0.5f + 0.02f});
    }
    return handles.build();
}

struct Finish {
    Color top, frame, handles;
};

Finish finishOf(DeskStyle style) {
    switch (style) {
        case DeskStyle::Modern: return {{0.93f, 0.93f, 0.91f}, palette::kChrome, palette::kChrome};
        case DeskStyle::Walnut: return {{0.47f, 0.31f, 0.19f}, {0.4f, 0.26f, 0.15f}, palette::kChrome};
        // Falls to the return below, which also serves a value outside the enum.
        case DeskStyle::Classic: break;
    }
    return {{0.38f, 0.2f, 0.12f}, {0.31f, 0.16f, 0.1f}, palette::kGold};
}

}  // namespace

engine::GameObject* buildDesk(engine::GameObject* parent, DeskStyle style) {
    engine::GameObject* desk = engine::GameObject::create("Desk", parent);
    const Finish finish = finishOf(style);
    addPart(*desk, "Top", SharedMeshes::get("desk.top", topMesh), finish.top);
    if (style == DeskStyle::Modern) {
        addPart(*desk, "Frame", SharedMeshes::get("desk.legs", legsMesh), finish.frame);
    } else {
        addPart(*desk, "Frame", SharedMeshes::get("desk.pedestals", pedestalsMesh), finish.frame);
        addPart(*desk, "Handles", SharedMeshes::get("desk.handles", handlesMesh), finish.handles);
    }
    addNode(*desk, "ChairSpot", {0, 0, -kDepth * 0.5f - 0.35f});
    return desk;
}

}  // namespace models
