#pragma once
// Gathers several shapes into one faceted mesh: each shape is scaled, turned (Euler degrees,
// as transforms take them) and moved into place, and every triangle gets its own face
// normal, which gives the flat-shaded low-poly look and one draw per part.
#include <vector>

#include "engine/core/vector.h"
#include "engine/render/mesh_data.h"

namespace models {

struct Placement {
    engine::Vector3 at{};
    engine::Vector3 eulerDegrees{};
    engine::Vector3 scale = engine::Vector3::one();
};

class MeshBuilder {
public:
    MeshBuilder& add(const engine::MeshData& shape, const Placement& placement = {});
    MeshBuilder& box(engine::Vector3 size, engine::Vector3 at, engine::Vector3 eulerDegrees = {});
    // A side view (z forward, y up) extruded across x, centred on `centreX`.
    MeshBuilder& profile(const std::vector<engine::Vector2>& sideView, float width, float centreX = 0.0f);
    // A cylinder or cone along y, standing on `at`.
    MeshBuilder& frustum(float bottomRadius, float topRadius, float height, int segments, const Placement& placement);
    // Replaces every uv with a side projection: u runs along z from `zMin` to `zMax`, v from
    // the top `yTop` (v = 0, the picture's first row) down to `yBottom`, so a livery drawn as
    // seen from the side wraps round the body.
    MeshBuilder& projectSideUvs(float zMin, float zMax, float yBottom, float yTop);
    // Likewise for a picture seen from +z: its left edge at `xMax`, its top row at `yTop`.
    MeshBuilder& projectFrontUvs(float xMin, float xMax, float yBottom, float yTop);

    bool empty() const { return mesh_.indices.empty(); }
    const engine::MeshData& data() const { return mesh_; }
    engine::MeshData build() const { return mesh_; }

private:
    engine::MeshData mesh_;
};

}  // namespace models
