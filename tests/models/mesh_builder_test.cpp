/*
 * Tests the mesh builder on bare vertex data, without a world or a renderer. One helper checks
 * facets and outward normals for any convex shape, and the other tests compare positions and
 * texture coordinates with values worked out by hand.
 */
#include <gtest/gtest.h>

#include "engine/render/primitives.h"
#include "models/mesh_builder.h"

namespace {

using engine::MeshData;
using engine::Vector2;
using engine::Vector3;

// The plain average of the vertices, which lies inside a convex shape. The mesh must have at least
// one vertex, as the sum is divided by their number.
Vector3 centreOf(const MeshData& mesh) {
    Vector3 sum;
    for (Vector3 p : mesh.positions) sum += p;
    return sum / static_cast<float>(mesh.positions.size());
}

// Every face of a convex shape looks away from its middle, with its own flat normal.
void expectFacetedAndOutward(const MeshData& mesh) {
    // Checked first, because the loop uses the indices to reach into the positions and normals.
    ASSERT_TRUE(mesh.isValid());
    ASSERT_FALSE(mesh.indices.empty());
    const Vector3 middle = centreOf(mesh);
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vector3 a = mesh.positions[mesh.indices[i]];
        const Vector3 n = mesh.normals[mesh.indices[i]];
        // Three equal normals make a flat face. A vertex shared between faces with smoothed
        // normals would fail here.
        EXPECT_EQ(n, mesh.normals[mesh.indices[i + 1]]);
        EXPECT_EQ(n, mesh.normals[mesh.indices[i + 2]]);
        const Vector3 faceMiddle = (a + mesh.positions[mesh.indices[i + 1]] + mesh.positions[mesh.indices[i + 2]]) / 3.0f;
        // The line from the middle of the shape to the middle of a face must run along its normal.
        // This holds only for convex shapes, so a hollow or notched one cannot use this helper.
        EXPECT_GT(Vector3::dot(n, faceMiddle - middle), 0.0f) << "face " << i / 3;
    }
}

TEST(MeshBuilderTest, ShapesComeOutFacetedFacingOutwardWhateverTheirPlacement) {
    expectFacetedAndOutward(models::MeshBuilder().box({1, 2, 3}, {4, 5, 6}, {10, 20, 30}).build());
    expectFacetedAndOutward(models::MeshBuilder().frustum(0.5f, 0.2f, 1.0f, 8, {{1, 0, 0}, {90, 0, 0}}).build());
    expectFacetedAndOutward(models::MeshBuilder().profile({{0, 0}, {2, 0}, {2, 1}, {0, 1.5f}}, 1.0f).build());
    // A mirroring scale would turn the faces inward if the winding were not swapped.
    expectFacetedAndOutward(models::MeshBuilder().add(engine::Primitives::sphere(1, 8, 6), {{}, {}, {-1, 1, 1}}).build());
}

TEST(MeshBuilderTest, ProfileLaysASideViewAlongZAcrossX) {
    // Each point is a pair of z and y. The width of 0.8 is centred on x = 1, so the shape spans
    // 0.6 to 1.4.
    const MeshData mesh = models::MeshBuilder().profile({{-2, 0}, {3, 0}, {3, 1}, {-2, 1.5f}}, 0.8f, 1.0f).build();
    Vector3 lo{1e9f, 1e9f, 1e9f}, hi{-1e9f, -1e9f, -1e9f};
    for (Vector3 p : mesh.positions) {
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    EXPECT_NEAR(lo.x, 0.6f, 1e-4f);
    EXPECT_NEAR(hi.x, 1.4f, 1e-4f);
    EXPECT_NEAR(lo.z, -2.0f, 1e-4f);
    EXPECT_NEAR(hi.z, 3.0f, 1e-4f);
    EXPECT_NEAR(hi.y, 1.5f, 1e-4f);
}

TEST(MeshBuilderTest, ProjectedUvsPutThePicturesTopRowAtTheTop) {
    models::MeshBuilder side;
    side.box({1, 2, 4}, {0, 1, 0}).projectSideUvs(-2, 2, 0, 2);
    models::MeshBuilder front;
    front.box({2, 2, 0.1f}, {0, 1, 0}).projectFrontUvs(-1, 1, 0, 2);
    // Both meshes are single boxes with the same number of vertices, so one index serves for both.
    for (size_t i = 0; i < side.data().positions.size(); ++i) {
        const Vector3 p = side.data().positions[i];
        // The range of -2 to 2 maps to 0 to 1, so z = 1 gives 0.75.
        EXPECT_NEAR(side.data().uvs[i].x, (p.z + 2) / 4, 1e-5f);
        // Height runs the other way: y = 2 gives 0, the top row, and y = 0 gives 1.
        EXPECT_NEAR(side.data().uvs[i].y, (2 - p.y) / 2, 1e-5f);
        const Vector3 q = front.data().positions[i];
        // Seen from +z, the picture's left edge is at +x.
        EXPECT_NEAR(front.data().uvs[i].x, (1 - q.x) / 2, 1e-5f);
        EXPECT_NEAR(front.data().uvs[i].y, (2 - q.y) / 2, 1e-5f);
    }
}

}  // namespace
