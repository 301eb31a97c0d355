/*
 * Adds a pivot node at the axle and hangs a tyre and a hub below it, both cylinders turned 90
 * degrees about z to lie along the x axis.
 */
#include "models/wheel.h"

#include <cmath>

#include "engine/render/primitives.h"
#include "models/mesh_builder.h"
#include "models/model_part.h"
#include "models/palette.h"
#include "models/shared_meshes.h"

namespace models {

using engine::Vector3;

namespace {

// Sizes are rounded to whole thousandths: radius 0.35 and width 0.2 give "wheel.tyre:350x200".
// Wheels whose sizes round alike share whichever mesh was built first.
std::string sizeKey(const char* what, float radius, float width) {
    return std::string(what) + ":" + std::to_string(std::lround(radius * 1000)) + "x" +
           std::to_string(std::lround(width * 1000));
}

}  // namespace

engine::GameObject* addWheel(engine::GameObject& parent, std::string name, Vector3 axleCentre, float radius, float width) {
    engine::GameObject* wheel = addNode(parent, std::move(name), axleCentre);
    auto tyre = SharedMeshes::getClosed(sizeKey("wheel.tyre", radius, width), [&] {
        // Twelve sides read as round at the sizes a wheel is seen at, and stay faceted.
        return MeshBuilder().add(engine::Primitives::cylinder(radius, width, 12), {{}, {0, 0, 90}}).build();
    });
    // A little wider than the tyre, so the hub shows beyond the tyre's side.
    auto hub = SharedMeshes::getClosed(sizeKey("wheel.hub", radius, width), [&] {
        return MeshBuilder()
            .add(engine::Primitives::cylinder(radius * 0.55f, width * 1.08f, 8), {{}, {0, 0, 90}})
            .build();
    });
    addPart(*wheel, "Tyre", tyre, palette::kTyre);
    addPart(*wheel, "Hub", hub, palette::kHub);
    return wheel;
}

}  // namespace models
