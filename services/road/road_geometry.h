#pragma once
// Triangle meshes laid along a road's centre line: the drivable surface, the side barriers
// and the painted lane lines. Positions are in the road's own space; one normal and uv per
// vertex, three indices per triangle, front faces counter-clockwise seen from outside.
#include <cstdint>
#include <vector>

#include "engine/core/vector.h"
#include "engine/render/mesh_data.h"
#include "services/road/road_spline.h"

namespace services {

struct RoadGeometry {
    std::vector<engine::Vector3> positions;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uvs;
    std::vector<std::uint32_t> indices;

    // A flat band from `leftOffset` to `rightOffset` (right of the centre line is positive),
    // `lift` above the centre line; v runs along the road in road units.
    static RoadGeometry band(const RoadSpline& spline, float leftOffset, float rightOffset, float lift);
    // A wall of `thickness` centred at `offset`, from the road height up to `height`.
    static RoadGeometry wall(const RoadSpline& spline, float offset, float height, float thickness);
    // Dashed lines at the offsets, `dash` long with equal gaps.
    static RoadGeometry dashes(const RoadSpline& spline, const std::vector<float>& offsets, float width, float dash);

    void append(const RoadGeometry& other);
    engine::MeshData toMeshData() const { return {positions, normals, uvs, indices}; }
};

}  // namespace services
