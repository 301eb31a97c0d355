/*
 * Generates vertices and triangles for the built-in shapes. Round shapes stack rings of vertices
 * from bottom to top and stitch neighbouring rings together, which requires the same segment count
 * in both. Flat faces come from quads or discs with vertices of their own, so a hard edge keeps a
 * separate normal for each side. Extruded outlines are first turned counter-clockwise, then cut
 * into triangles by ear clipping for the two caps, and finally walled with one quad per edge.
 */
#include "engine/render/primitives.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kTau = 2.0f * std::numbers::pi_v<float>;

// The order a, b, c, d alone decides the winding, and the two triangles share the diagonal from a
// to c. The normal is stored as given, not derived from the corners.
void addQuad(MeshData& mesh, Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 normal) {
    const auto i0 = mesh.addVertex(a, normal, {0, 0});
    const auto i1 = mesh.addVertex(b, normal, {1, 0});
    const auto i2 = mesh.addVertex(c, normal, {1, 1});
    const auto i3 = mesh.addVertex(d, normal, {0, 1});
    mesh.addTriangle(i0, i1, i2);
    mesh.addTriangle(i0, i2, i3);
}

// A ring of vertices at height y; returns the first index.
std::uint32_t addRing(MeshData& mesh, int segments, float radius, float y, float normalY, float v) {
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    // The loop runs one past the last segment: the extra vertex repeats the first position with u
    // = 1, so the texture does not run backwards across the closing segment. A ring therefore has
    // segments + 1 vertices.
    for (int s = 0; s <= segments; ++s) {
        const float angle = kTau * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(angle), sn = std::sin(angle);
        const Vector3 normal = Vector3{c, normalY, sn}.normalized();
        mesh.addVertex({c * radius, y, sn * radius}, normal, {static_cast<float>(s) / segments, v});
    }
    return first;
}

// Both rings must have segments + 1 consecutive vertices, with `upper` the higher one. Angles grow
// from +x toward +z, so the orders a, c, b and a, d, c are counter-clockwise seen from outside;
// swapping the rings would turn the faces inward.
void joinRings(MeshData& mesh, std::uint32_t lower, std::uint32_t upper, int segments) {
    for (int s = 0; s < segments; ++s) {
        const auto a = lower + s, b = lower + s + 1, c = upper + s + 1, d = upper + s;
        mesh.addTriangle(a, c, b);
        mesh.addTriangle(a, d, c);
    }
}

void addDisc(MeshData& mesh, int segments, float radius, float y, float facing) {
    const auto centre = mesh.addVertex({0, y, 0}, {0, facing, 0}, {0.5f, 0.5f});
    const auto first = static_cast<std::uint32_t>(mesh.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float angle = kTau * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(angle), sn = std::sin(angle);
        mesh.addVertex({c * radius, y, sn * radius}, {0, facing, 0}, {0.5f + c * 0.5f, 0.5f + sn * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
        // Increasing angle runs clockwise seen from above, so an upward disc takes its rim
        // vertices in reverse order and a downward one takes them as they come.
        if (facing > 0) mesh.addTriangle(centre, first + s + 1, first + s);
        else mesh.addTriangle(centre, first + s, first + s + 1);
    }
}

// Shoelace formula: positive for counter-clockwise outlines, negative for clockwise ones. The unit
// square (0,0), (1,0), (1,1), (0,1) sums to 2 and returns 1.
float signedArea(const std::vector<Vector2>& p) {
    float area = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        const Vector2 a = p[i], b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

// Expects a, b, c counter-clockwise. Points on an edge count as inside, so a vertex merely
// touching a candidate ear blocks it.
bool insideTriangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    auto cross = [](Vector2 o, Vector2 u, Vector2 v) { return (u.x - o.x) * (v.y - o.y) - (u.y - o.y) * (v.x - o.x); };
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Ear clipping of a counter-clockwise simple polygon into index triples.
std::vector<std::uint32_t> triangulate(const std::vector<Vector2>& p) {
    // Holds the indices still to be cut, so the output refers to the original points however many
    // have been removed. A clean run over n points gives n - 2 triangles: a pentagon loses two
    // ears and ends with the last three points.
    std::vector<std::uint32_t> remaining(p.size());
    for (size_t i = 0; i < p.size(); ++i) remaining[i] = static_cast<std::uint32_t>(i);
    std::vector<std::uint32_t> out;
    size_t guard = 0;
    while (remaining.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (size_t i = 0; i < remaining.size(); ++i) {
            const auto ia = remaining[(i + remaining.size() - 1) % remaining.size()];
            const auto ib = remaining[i];
            const auto ic = remaining[(i + 1) % remaining.size()];
            const Vector2 a = p[ia], b = p[ib], c = p[ic];
            // Collinear corners give zero and are skipped too. A skipped corner can qualify in a
            // later pass, once clipping has changed its neighbours.
            if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) <= 0) continue;  // reflex
            bool ear = true;
            for (auto other : remaining) {
                // Corners are compared by index, so another point at the same position as a corner
                // still goes through the inside test.
                if (other == ia || other == ib || other == ic) continue;
                if (insideTriangle(p[other], a, b, c)) {
                    ear = false;
                    break;
                }
            }
            if (!ear) continue;
            out.insert(out.end(), {ia, ib, ic});
            remaining.erase(remaining.begin() + static_cast<long>(i));
            clipped = true;
            // Erasing shifts the list and changes two corners, so the search restarts from the
            // beginning.
            break;
        }
        if (!clipped) break;  // degenerate outline: keep what we have
    }
    // Also handles a triangle passed in directly. After an early stop more than three points
    // remain, so nothing is added and the uncut part stays uncovered.
    if (remaining.size() == 3) out.insert(out.end(), {remaining[0], remaining[1], remaining[2]});
    return out;
}

}  // namespace

MeshData Primitives::box(Vector3 size) {
    MeshData mesh;
    const float x = size.x * 0.5f, y = size.y * 0.5f, z = size.z * 0.5f;
    // Six faces with four vertices each make 24 vertices and 36 indices; sharing the 8 corners
    // would force one normal on three faces.
    addQuad(mesh, {-x, -y, z}, {x, -y, z}, {x, y, z}, {-x, y, z}, {0, 0, 1});
    addQuad(mesh, {x, -y, -z}, {-x, -y, -z}, {-x, y, -z}, {x, y, -z}, {0, 0, -1});
    addQuad(mesh, {x, -y, z}, {x, -y, -z}, {x, y, -z}, {x, y, z}, {1, 0, 0});
    addQuad(mesh, {-x, -y, -z}, {-x, -y, z}, {-x, y, z}, {-x, y, -z}, {-1, 0, 0});
    addQuad(mesh, {-x, y, z}, {x, y, z}, {x, y, -z}, {-x, y, -z}, {0, 1, 0});
    addQuad(mesh, {-x, -y, -z}, {x, -y, -z}, {x, -y, z}, {-x, -y, z}, {0, -1, 0});
    return mesh;
}

MeshData Primitives::plane(float width, float depth) {
    MeshData mesh;
    const float x = width * 0.5f, z = depth * 0.5f;
    addQuad(mesh, {-x, 0, -z}, {x, 0, -z}, {x, 0, z}, {-x, 0, z}, {0, 1, 0});
    return mesh;
}

MeshData Primitives::sphere(float radius, int segments, int rings) {
    MeshData mesh;
    std::uint32_t previous = 0;
    for (int r = 0; r <= rings; ++r) {
        const float polar = std::numbers::pi_v<float> * static_cast<float>(r) / static_cast<float>(rings);
        // Starting from minus cosine puts ring 0 at the bottom pole, the lower-to-upper order
        // joinRings needs. At the poles the radius shrinks to about zero, so a whole ring falls on
        // one point and half the triangles next to it have practically no area. The unit vector n
        // serves as both direction and normal.
        const float y = -std::cos(polar), ringRadius = std::sin(polar);
        const auto first = static_cast<std::uint32_t>(mesh.positions.size());
        for (int s = 0; s <= segments; ++s) {
            const float angle = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const Vector3 n{std::cos(angle) * ringRadius, y, std::sin(angle) * ringRadius};
            mesh.addVertex(n * radius, n, {static_cast<float>(s) / segments, static_cast<float>(r) / rings});
        }
        if (r > 0) joinRings(mesh, previous, first, segments);
        previous = first;
    }
    return mesh;
}

MeshData Primitives::cylinder(float radius, float height, int segments) {
    MeshData mesh;
    const float h = height * 0.5f;
    const auto lower = addRing(mesh, segments, radius, -h, 0, 0);
    const auto upper = addRing(mesh, segments, radius, h, 0, 1);
    joinRings(mesh, lower, upper, segments);
    // The discs add rim vertices of their own, at the same places as the wall's, because their
    // normals point up and down instead of sideways.
    addDisc(mesh, segments, radius, h, 1);
    addDisc(mesh, segments, radius, -h, -1);
    return mesh;
}

MeshData Primitives::capsule(float radius, float height, int segments) {
    MeshData mesh;
    // Half the length of the straight part: radius 0.5 and height 2 give 0.5. When the height is
    // no more than twice the radius it is 0, and the shape becomes a sphere of that radius.
    const float straight = std::max(0.0f, height * 0.5f - radius);
    const int capRings = std::max(2, segments / 4);
    std::uint32_t previous = 0;
    bool first = true;
    // Bottom cap, the straight part, then the top cap, as one run of rings.
    for (int half = 0; half < 2; ++half) {
        for (int r = 0; r <= capRings; ++r) {
            const float t = static_cast<float>(r) / static_cast<float>(capRings);
            // The polar angle covers 0 to 90 degrees in the bottom half and 90 to 180 in the top.
            // Both halves include the 90 degree ring, one at each end of the straight part, so
            // joining those two makes the wall.
            const float polar = (half == 0 ? t : 1.0f + t) * std::numbers::pi_v<float> * 0.5f;
            const float ny = -std::cos(polar), ringRadius = std::sin(polar);
            const float centreY = half == 0 ? -straight : straight;
            const auto ring = static_cast<std::uint32_t>(mesh.positions.size());
            for (int s = 0; s <= segments; ++s) {
                const float angle = kTau * static_cast<float>(s) / static_cast<float>(segments);
                const Vector3 n{std::cos(angle) * ringRadius, ny, std::sin(angle) * ringRadius};
                const Vector3 p{n.x * radius, centreY + n.y * radius, n.z * radius};
                mesh.addVertex(p, n, {static_cast<float>(s) / segments, (p.y + height * 0.5f) / height});
            }
            if (!first) joinRings(mesh, previous, ring, segments);
            previous = ring;
            first = false;
        }
    }
    return mesh;
}

MeshData Primitives::extrudedPolygon(const std::vector<Vector2>& outline, float depth) {
    MeshData mesh;
    if (outline.size() < 3) return mesh;
    std::vector<Vector2> points = outline;
    // Both the ear test and the outward side normals below assume a counter-clockwise outline.
    if (signedArea(points) < 0) std::reverse(points.begin(), points.end());
    const auto triangles = triangulate(points);
    // Front face at z = 0 looks toward -z, back face at z = depth toward +z.
    const auto front = static_cast<std::uint32_t>(mesh.positions.size());
    // The caps use the outline's own coordinates as uvs, not scaled to the 0 to 1 range.
    for (auto p : points) mesh.addVertex({p.x, p.y, 0}, {0, 0, -1}, p);
    const auto back = static_cast<std::uint32_t>(mesh.positions.size());
    for (auto p : points) mesh.addVertex({p.x, p.y, depth}, {0, 0, 1}, p);
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        // The triangles are counter-clockwise seen from +z, so the front cap swaps two indices to
        // face -z while the back cap keeps the order.
        mesh.addTriangle(front + triangles[i], front + triangles[i + 2], front + triangles[i + 1]);
        mesh.addTriangle(back + triangles[i], back + triangles[i + 1], back + triangles[i + 2]);
    }
    for (size_t i = 0; i < points.size(); ++i) {
        const Vector2 a = points[i], b = points[(i + 1) % points.size()];
        // The edge direction turned a quarter clockwise, which points outward on a
        // counter-clockwise outline: the bottom edge (0,0) to (1,0) gives (0,-1).
        const Vector3 normal = Vector3{b.y - a.y, a.x - b.x, 0}.normalized();
        addQuad(mesh, {a.x, a.y, 0}, {b.x, b.y, 0}, {b.x, b.y, depth}, {a.x, a.y, depth}, normal);
    }
    return mesh;
}

}  // namespace engine
