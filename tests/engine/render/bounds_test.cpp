/*
 * Checks that a box built from points fits them tightly and that transforming it gives an
 * axis-aligned box around the result, with empty bounds staying empty.
 */
#include "engine/render/bounds.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

void expectNear(Vector3 actual, Vector3 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

TEST(BoundsTest, BoxAroundPointsFollowsMoveScaleAndTurn) {
    const Bounds local = Bounds::fromPoints({{-1, 0, 2}, {3, -2, 4}, {1, 1, 3}});
    ASSERT_FALSE(local.empty);
    expectNear(local.min(), {-1, -2, 2}, "min");
    expectNear(local.max(), {3, 1, 4}, "max");

    // The scale applies before the move: x runs from -1 * 2 + 10 = 8 to 3 * 2 + 10 = 16. Moving
    // first would give 18 to 26.
    const Bounds moved = local.transformed(Matrix4::trs({10, 0, 0}, Quaternion::identity(), {2, 1, 1}));
    expectNear(moved.min(), {8, -2, 2}, "scaled about the origin, then moved");
    expectNear(moved.max(), {16, 1, 4}, "scaled about the origin, then moved");

    // A unit cube turned 45 degrees about y reaches sqrt(2)/2 along x and z.
    const Bounds cube = Bounds::fromPoints({{-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}});
    const Bounds turned = cube.transformed(Matrix4::trs({}, Quaternion::euler({0, 45, 0}), Vector3::one()));
    expectNear(turned.extents, {0.70711f, 0.5f, 0.70711f}, "turned");

    // No points make empty bounds, and a translation must not turn those into a box around the
    // moved origin.
    EXPECT_TRUE(Bounds::fromPoints({}).empty);
    EXPECT_TRUE(Bounds{}.transformed(Matrix4::translation({1, 2, 3})).empty);
}

}  // namespace
