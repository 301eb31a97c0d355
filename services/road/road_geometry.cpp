#include "services/road/road_geometry.h"

#include <cmath>

namespace services {

using engine::Vector2;
using engine::Vector3;

namespace {

std::uint32_t addVertex(RoadGeometry& g, Vector3 p, Vector3 n, Vector2 uv) {
    g.positions.push_back(p);
    g.normals.push_back(n);
    g.uvs.push_back(uv);
    return static_cast<std::uint32_t>(g.positions.size() - 1);
}

void addQuad(RoadGeometry& g, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
    // a-b along the road on one side, c-d on the other, a across from c; wound like the
    // engine's own primitives.
    g.indices.insert(g.indices.end(), {a, c, d, a, d, b});
}

// A quad from d0 to d1 between two offsets and heights; `normalSide` zero faces up, else
// its x picks the right (+1) or left (-1) side.
void strip(RoadGeometry& g, const RoadSpline& spline, float from, float to, float d0, float d1, float lift0,
           float lift1, Vector3 normalSide) {
    const Vector3 p0 = spline.positionAt(d0);
    const Vector3 p1 = spline.positionAt(d1);
    const Vector3 r0 = spline.rightAt(d0);
    const Vector3 r1 = spline.rightAt(d1);
    const Vector3 up = Vector3::up();
    const bool flat = normalSide == Vector3{};
    const Vector3 n0 = flat ? up : r0 * normalSide.x;
    const Vector3 n1 = flat ? up : r1 * normalSide.x;
    const std::uint32_t a = addVertex(g, p0 + r0 * from + up * lift0, n0, {0, d0});
    const std::uint32_t b = addVertex(g, p1 + r1 * from + up * lift0, n1, {0, d1});
    const std::uint32_t c = addVertex(g, p0 + r0 * to + up * lift1, n0, {1, d0});
    const std::uint32_t d = addVertex(g, p1 + r1 * to + up * lift1, n1, {1, d1});
    addQuad(g, a, b, c, d);
}

}  // namespace

RoadGeometry RoadGeometry::band(const RoadSpline& spline, float leftOffset, float rightOffset, float lift) {
    RoadGeometry g;
    const auto& line = spline.centerLine();
    const int n = static_cast<int>(line.size());
    if (n == 0) return g;
    const float step = spline.length() / n;
    // Shared vertices around the loop: the band has no seam.
    for (int i = 0; i < n; ++i) {
        const float d = step * i;
        const Vector3 p = line[i];
        const Vector3 r = spline.rightAt(d);
        addVertex(g, p + r * leftOffset + Vector3::up() * lift, Vector3::up(), {0, d});
        addVertex(g, p + r * rightOffset + Vector3::up() * lift, Vector3::up(), {1, d});
    }
    for (int i = 0; i < n; ++i) {
        const std::uint32_t l0 = 2 * i;
        const std::uint32_t r0 = l0 + 1;
        const std::uint32_t l1 = 2 * ((i + 1) % n);
        const std::uint32_t r1 = l1 + 1;
        // Wound like the engine's upward plane: left, right, next right, then next left.
        g.indices.insert(g.indices.end(), {l0, r0, r1, l0, r1, l1});
    }
    return g;
}

RoadGeometry RoadGeometry::wall(const RoadSpline& spline, float offset, float height, float thickness) {
    RoadGeometry g;
    const int n = static_cast<int>(spline.centerLine().size());
    const float step = n ? spline.length() / n : 0.0f;
    const float inner = offset - thickness * 0.5f;
    const float outer = offset + thickness * 0.5f;
    for (int i = 0; i < n; ++i) {
        const float d0 = step * i;
        const float d1 = step * (i + 1);
        // The face nearer the left looks left, the other right, then the top.
        strip(g, spline, inner, inner, d0, d1, 0.0f, height, Vector3{-1, 0, 0});
        strip(g, spline, outer, outer, d0, d1, height, 0.0f, Vector3{1, 0, 0});
        strip(g, spline, inner, outer, d0, d1, height, height, Vector3{});
    }
    return g;
}

RoadGeometry RoadGeometry::dashes(const RoadSpline& spline, const std::vector<float>& offsets, float width,
                                  float dash) {
    RoadGeometry g;
    if (!(dash > 0.0f)) return g;
    const int count = static_cast<int>(spline.length() / (2.0f * dash));
    for (float offset : offsets) {
        for (int i = 0; i < count; ++i) {
            const float d0 = i * 2.0f * dash;
            strip(g, spline, offset - width * 0.5f, offset + width * 0.5f, d0, d0 + dash, 0.02f, 0.02f, Vector3{});
        }
    }
    return g;
}

void RoadGeometry::append(const RoadGeometry& other) {
    const auto base = static_cast<std::uint32_t>(positions.size());
    positions.insert(positions.end(), other.positions.begin(), other.positions.end());
    normals.insert(normals.end(), other.normals.begin(), other.normals.end());
    uvs.insert(uvs.end(), other.uvs.begin(), other.uvs.end());
    for (std::uint32_t i : other.indices) indices.push_back(base + i);
}

}  // namespace services
