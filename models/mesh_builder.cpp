/*
 * Turns every shape into separate flat-faced triangles in one growing mesh. Boxes, profiles and
 * frustums are each made as a plain shape first and all pass through add, which places them,
 * settles which way each face points and appends the result. The uv projections work on what has
 * been gathered so far, so they belong after the shapes they should cover and before build copies
 * the mesh out.
 */
#include "models/mesh_builder.h"

#include <cmath>
#include <numbers>

#include "engine/core/quaternion.h"
#include "engine/render/primitives.h"

namespace models {

using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

MeshBuilder& MeshBuilder::add(const MeshData& shape, const Placement& placement) {
    const engine::Quaternion turn = engine::Quaternion::euler(placement.eulerDegrees);
    auto place = [&](Vector3 p) { return placement.at + turn * Vector3::scale(p, placement.scale); };
    const Vector3 s = placement.scale;
    // Needs a normal and a uv for every vertex the indices name.
    for (size_t i = 0; i + 2 < shape.indices.size(); i += 3) {
        std::uint32_t corner[3] = {shape.indices[i], shape.indices[i + 1], shape.indices[i + 2]};
        Vector3 p[3] = {place(shape.positions[corner[0]]), place(shape.positions[corner[1]]), place(shape.positions[corner[2]])};
        Vector3 face = Vector3::cross(p[1] - p[0], p[2] - p[0]);
        // A triangle without area has no direction to take a normal from, so it is dropped.
        if (face.length() < 1e-12f) continue;
        // The shape's own normals say which side is out, whatever the winding of its caps or
        // a mirroring scale; a face wound the other way is turned round.
        const Vector3 given = shape.normals[corner[0]] + shape.normals[corner[1]] + shape.normals[corner[2]];
        // Normals divide by the scale where points multiply: under a scale of (2, 1, 1) the normal
        // (1, 1, 0) becomes (0.5, 1, 0), still square to the stretched surface. Only the sign of
        // the dot product is used, so the length does not matter.
        const Vector3 out = turn * Vector3{given.x / s.x, given.y / s.y, given.z / s.z};
        if (Vector3::dot(face, out) < 0) {
            // Corners and points swap together, or the uvs would land on the wrong vertices.
            std::swap(corner[1], corner[2]);
            std::swap(p[1], p[2]);
            face = face * -1.0f;
        }
        const Vector3 normal = face.normalized();
        // Corners are not shared between triangles, since each face needs its own normal; a box of
        // 12 triangles takes 36 vertices.
        const auto first = mesh_.addVertex(p[0], normal, shape.uvs[corner[0]]);
        mesh_.addVertex(p[1], normal, shape.uvs[corner[1]]);
        mesh_.addVertex(p[2], normal, shape.uvs[corner[2]]);
        mesh_.addTriangle(first, first + 1, first + 2);
    }
    return *this;
}

MeshBuilder& MeshBuilder::box(Vector3 size, Vector3 at, Vector3 eulerDegrees) {
    return add(engine::Primitives::box(size), {at, eulerDegrees});
}

MeshBuilder& MeshBuilder::profile(const std::vector<Vector2>& sideView, float width, float centreX) {
    // The outline lies in xy with x as our z; extruded along its own z, then turned a quarter
    // about y so that its x runs along z and its depth across x.
    const MeshData shape = engine::Primitives::extrudedPolygon(sideView, width);
    // The turn sends the depth towards -x, so the shape is first set half a width to the +x side:
    // a width of 1.8 about 0 runs from 0.9 to -0.9.
    return add(shape, {{centreX + width * 0.5f, 0, 0}, {0, -90, 0}});
}

MeshBuilder& MeshBuilder::frustum(float bottomRadius, float topRadius, float height, int segments,
                                  const Placement& placement) {
    MeshData shape;
    constexpr float kTau = 2.0f * std::numbers::pi_v<float>;
    auto ring = [&](float radius, float y) {
        std::vector<Vector3> points;
        for (int s = 0; s < segments; ++s) {
            const float angle = kTau * static_cast<float>(s) / static_cast<float>(segments);
            points.push_back({std::cos(angle) * radius, y, std::sin(angle) * radius});
        }
        return points;
    };
    const auto low = ring(bottomRadius, 0), high = ring(topRadius, height);
    auto triangle = [&](Vector3 a, Vector3 b, Vector3 c) {
        // The normal comes from the winding, and add trusts it to tell the outside, so the corner
        // order in the calls below must face outwards.
        const Vector3 n = Vector3::cross(b - a, c - a).normalized();
        const auto i = shape.addVertex(a, n, {0, 0});
        shape.addVertex(b, n, {1, 0});
        shape.addVertex(c, n, {1, 1});
        shape.addTriangle(i, i + 1, i + 2);
    };
    for (int s = 0; s < segments; ++s) {
        // Wraps round to close the ring: with 6 segments, 5 joins 0.
        const int n = (s + 1) % segments;
        triangle(low[s], high[n], low[n]);
        // With a top radius of 0 both upper corners meet and add drops this triangle; the cap is
        // left out as well.
        triangle(low[s], high[s], high[n]);
        if (topRadius > 0) triangle({0, height, 0}, high[n], high[s]);
        if (bottomRadius > 0) triangle({0, 0, 0}, low[s], low[n]);
    }
    return add(shape, placement);
}

MeshBuilder& MeshBuilder::projectSideUvs(float zMin, float zMax, float yBottom, float yTop) {
    for (size_t i = 0; i < mesh_.positions.size(); ++i) {
        const Vector3 p = mesh_.positions[i];
        // With z from -2 to 2 and y from 0 to 2, the point z = 1, y = 1.5 gets (0.75, 0.25).
        // Points beyond the limits get values outside 0 to 1.
        mesh_.uvs[i] = {(p.z - zMin) / (zMax - zMin), (yTop - p.y) / (yTop - yBottom)};
    }
    return *this;
}

MeshBuilder& MeshBuilder::projectFrontUvs(float xMin, float xMax, float yBottom, float yTop) {
    for (size_t i = 0; i < mesh_.positions.size(); ++i) {
        const Vector3 p = mesh_.positions[i];
        // u runs against x because +x is on the left when seen from +z: between -1 and 1, x = -0.5
        // gives 0.75.
        mesh_.uvs[i] = {(xMax - p.x) / (xMax - xMin), (yTop - p.y) / (yTop - yBottom)};
    }
    return *this;
}

}  // namespace models
