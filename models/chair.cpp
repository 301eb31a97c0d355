/*
 * Builds a chair as two meshes, upholstery and frame, so that each can have its own colour, plus
 * an empty node marking where a sitter goes. The style picks the pair of mesh functions, their
 * keys and the height of that node.
 */
#include "models/chair.h"

#include <cmath>
#include <numbers>

#include "models/mesh_builder.h"
#include "models/model_part.h"
#include "models/palette.h"
#include "models/shared_meshes.h"

namespace models {

using engine::MeshData;
using engine::Vector3;

namespace {

constexpr engine::Color kLeather{0.16f, 0.11f, 0.09f};
constexpr engine::Color kVelvet{0.6f, 0.08f, 0.12f};

MeshData officeSeat() {
    MeshBuilder seat;
    seat.box({0.5f, 0.09f, 0.48f}, {0, 0.48f, 0.02f});
    seat.box({0.48f, 0.62f, 0.08f}, {0, 0.88f, -0.24f}, {-8, 0, 0});
    // The armrests; their x of 0.29 is repeated by the supports in officeFrame, so move both
    // together.
    for (int side = -1; side <= 1; side += 2) seat.box({0.07f, 0.04f, 0.3f}, {side * 0.29f, 0.69f, 0.02f});
    return seat.build();
}

MeshData officeFrame() {
    MeshBuilder frame;
    frame.frustum(0.03f, 0.03f, 0.36f, 6, {{0, 0.08f, 0}});
    for (int foot = 0; foot < 5; ++foot) {
        // Foot 0 points to +z and the others follow every 72 degrees. `out` is the same direction
        // that the turn about y gives the box's long side, so each 0.3 m leg, centred 0.15 m out,
        // runs from the column to its castor.
        const float angle = foot * 72.0f, rad = angle * std::numbers::pi_v<float> / 180.0f;
        const Vector3 out{std::sin(rad), 0, std::cos(rad)};
        frame.box({0.05f, 0.04f, 0.3f}, out * 0.15f + Vector3{0, 0.08f, 0}, {0, angle, 0});
        frame.box({0.05f, 0.05f, 0.05f}, out * 0.3f + Vector3{0, 0.03f, 0});
    }
    for (int side = -1; side <= 1; side += 2) frame.box({0.03f, 0.18f, 0.03f}, {side * 0.29f, 0.58f, 0.02f});
    frame.box({0.05f, 0.3f, 0.03f}, {0, 0.6f, -0.25f});
    return frame.build();
}

MeshData throneSeat() {
    MeshBuilder seat;
    seat.box({0.58f, 0.1f, 0.52f}, {0, 0.5f, 0.02f});
    seat.box({0.5f, 0.95f, 0.06f}, {0, 1.05f, -0.24f});
    return seat.build();
}

MeshData throneFrame() {
    MeshBuilder frame;
    for (int sx = -1; sx <= 1; sx += 2) {
        for (int sz = -1; sz <= 1; sz += 2) frame.box({0.07f, 0.45f, 0.07f}, {sx * 0.3f, 0.225f, sz * 0.25f});
        frame.box({0.08f, 0.26f, 0.56f}, {sx * 0.33f, 0.66f, 0.02f});
    }
    // Its front face at z -0.27 is where the velvet back of throneSeat begins.
    frame.box({0.66f, 1.3f, 0.06f}, {0, 0.9f, -0.3f});
    // A diamond crest over the back.
    frame.box({0.22f, 0.22f, 0.06f}, {0, 1.6f, -0.3f}, {0, 0, 45});
    return frame.build();
}

}  // namespace

engine::GameObject* buildChair(engine::GameObject* parent, ChairStyle style) {
    engine::GameObject* chair = engine::GameObject::create("Chair", parent);
    if (style == ChairStyle::Throne) {
        addPart(*chair, "Seat", SharedMeshes::get("chair.throne.seat", throneSeat), kVelvet);
        addPart(*chair, "Frame", SharedMeshes::get("chair.throne.frame", throneFrame), palette::kGold);
        // The top of the cushion, 0.5 plus half of 0.1. The office seat's 0.53 follows its cushion
        // likewise, so a change to a seat box has to be carried over.
        addNode(*chair, "SeatPoint", {0, 0.55f, 0});
    } else {
        addPart(*chair, "Seat", SharedMeshes::get("chair.office.seat", officeSeat), kLeather);
        addPart(*chair, "Frame", SharedMeshes::get("chair.office.frame", officeFrame), palette::kTrim);
        addNode(*chair, "SeatPoint", {0, 0.53f, 0});
    }
    return chair;
}

}  // namespace models
