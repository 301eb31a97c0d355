/*
 * Checks generated meshes by measuring their vertices and triangles rather than comparing them
 * with stored data. Ready-made shapes are held to their half extents, an extruded outline to its
 * area and triangle count, and a hand-built mesh to the index check behind isValid().
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/primitives.h"

using namespace engine;

namespace {

float lengthOf(Vector3 v) { return v.length(); }

TEST(PrimitivesTest, EveryShapeIsValidWithUnitNormalsAndStaysInItsBounds) {
    struct Case {
        const char* name;
        MeshData mesh;
        Vector3 halfExtent;
    };
    const Case cases[] = {
        {"box", Primitives::box({2, 4, 6}), {1, 2, 3}},
        {"plane", Primitives::plane(4, 2), {2, 0, 1}},
        {"sphere", Primitives::sphere(0.5f), {0.5f, 0.5f, 0.5f}},
        {"cylinder", Primitives::cylinder(0.5f, 2), {0.5f, 1, 0.5f}},
        {"capsule", Primitives::capsule(0.5f, 3), {0.5f, 1.5f, 0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(c.mesh.isValid());
        EXPECT_GT(c.mesh.indices.size(), 0u);
        Vector3 hi{};
        for (size_t i = 0; i < c.mesh.positions.size(); ++i) {
            EXPECT_NEAR(lengthOf(c.mesh.normals[i]), 1.0f, 1e-4f);
            const Vector3 p = c.mesh.positions[i];
            // Keeps the largest distance from the origin on each axis, so the checks below fail
            // both for a vertex outside the bounds and for a shape that falls short of them.
            hi = {std::max(hi.x, std::fabs(p.x)), std::max(hi.y, std::fabs(p.y)), std::max(hi.z, std::fabs(p.z))};
        }
        EXPECT_NEAR(hi.x, c.halfExtent.x, 1e-4f);
        EXPECT_NEAR(hi.y, c.halfExtent.y, 1e-4f);
        EXPECT_NEAR(hi.z, c.halfExtent.z, 1e-4f);
    }
}

TEST(PrimitivesTest, ExtrudedConcavePolygonCoversItsAreaOnBothFaces) {
    // An L shape of area 3, given clockwise.
    const std::vector<Vector2> outline = {{0, 0}, {0, 2}, {1, 2}, {1, 1}, {2, 1}, {2, 0}};
    const MeshData mesh = Primitives::extrudedPolygon(outline, 0.5f);
    ASSERT_TRUE(mesh.isValid());
    float front = 0, back = 0;
    for (size_t i = 0; i < mesh.indices.size(); i += 3) {
        const Vector3 a = mesh.positions[mesh.indices[i]], b = mesh.positions[mesh.indices[i + 1]],
                      c = mesh.positions[mesh.indices[i + 2]];
        // Cap triangles lie at one z, while side triangles join both faces and are skipped.
        if (a.z != b.z || b.z != c.z) continue;
        // The sum reaches 3 only if triangles neither overlap nor spill into the notch. Taking the
        // absolute value leaves their winding out of it.
        const float area = std::fabs(Vector3::cross(b - a, c - a).z) * 0.5f;
        (a.z == 0 ? front : back) += area;
    }
    EXPECT_NEAR(front, 3.0f, 1e-4f);
    EXPECT_NEAR(back, 3.0f, 1e-4f);
    // Four triangles a face and two per side.
    EXPECT_EQ(mesh.indices.size() / 3, 4u + 4u + 12u);
    // Two points enclose no area, so the result is an empty mesh.
    EXPECT_TRUE(Primitives::extrudedPolygon({{0, 0}, {1, 0}}, 1).positions.empty());
}

TEST(MeshDataTest, RejectsIndicesOutOfRangeAndRecalculatesNormals) {
    MeshData mesh;
    mesh.addVertex({0, 0, 0}, {}, {});
    mesh.addVertex({1, 0, 0}, {}, {});
    mesh.addVertex({0, 1, 0}, {}, {});
    mesh.addTriangle(0, 1, 2);
    mesh.recalculateNormals();
    EXPECT_TRUE(mesh.isValid());
    // Only the axis is checked; either direction along z passes.
    EXPECT_NEAR(std::fabs(mesh.normals[0].z), 1.0f, 1e-5f);
    // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
    mesh.addTriangle(0, 1, 3);
    EXPECT_FALSE(mesh.isValid());
}

}  // namespace
