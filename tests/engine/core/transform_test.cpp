/*
 * Checks rotation, pose composition, reparenting and aiming against results worked out by hand.
 * Most cases set local values on a small parent and child pair, read world values back, then go
 * the other way from world to local. The numbers depend on the axis directions and the roll,
 * pitch, yaw order noted beside the first table.
 */
#include <gtest/gtest.h>

#include "world_fixture.h"

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;

namespace {

// Compares axis by axis, so a failure shows which component is off. Callers pass a wider tolerance
// for angles recovered in degrees, where rounding errors are larger.
void expectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class TransformMaths : public engine_test::WorldTest {};

TEST_F(TransformMaths, QuaternionTurnsAxesTheWayEulerDegreesSay) {
    struct Case {
        Vector3 euler;
        Vector3 input;
        Vector3 expected;
    };
    // Yaw about +Y turns +Z toward +X; pitch about +X turns +Z toward -Y; roll about +Z turns +X toward +Y.
    const Case cases[] = {
        {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
        {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        {{0, 180, 0}, {1, 2, 3}, {-1, 2, -3}},
        // Roll first, then pitch, then yaw: +X rolls to +Y, pitches to +Z, yaws to +X.
        {{90, 90, 90}, {1, 0, 0}, {1, 0, 0}},
        {{90, 90, 90}, {0, 0, 1}, {0, -1, 0}},
    };
    for (const Case& c : cases) {
        expectNear(Quaternion::euler(c.euler) * c.input, c.expected);
    }
}

TEST_F(TransformMaths, EulerAnglesRoundTripIntoTheZeroTo360Range) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, -90, 0}};
    for (Vector3 c : cases) {
        // Different Euler triples can describe one rotation, so the round trip is judged by the
        // angle between the two quaternions, not by comparing the numbers.
        const Vector3 back = Quaternion::euler(c).eulerAngles();
        const Quaternion again = Quaternion::euler(back);
        EXPECT_LT(Quaternion::angle(again, Quaternion::euler(c)), 0.01f);
        EXPECT_GE(back.y, 0.0f);
        EXPECT_LT(back.y, 360.0f);
    }
    // A yaw of -90 comes back as 270, while the pitch of 30 is unchanged.
    expectNear(Quaternion::euler(30, -90, 0).eulerAngles(), {30, 270, 0}, 1e-3f);
}

TEST_F(TransformMaths, WorldPoseComposesParentTranslationRotationAndScale) {
    GameObject* parent = GameObject::create("Parent");
    parent->transform().setLocalPosition({10, 0, 0});
    parent->transform().setLocalEulerAngles({0, 90, 0});
    parent->transform().setLocalScale({2, 2, 2});
    GameObject* child = GameObject::create("Child", parent);
    child->transform().setLocalPosition({0, 1, 1});
    child->transform().setLocalScale({1, 3, 1});

    // Local (0,1,1) scaled by 2 is (0,2,2); yaw 90 takes +Z to +X: (2,2,0); plus (10,0,0).
    expectNear(child->transform().position(), {12, 2, 0});
    // Scales multiply per axis: 2 * (1, 3, 1) is (2, 6, 2).
    expectNear(child->transform().lossyScale(), {2, 6, 2});
    expectNear(child->transform().forward(), {1, 0, 0});
    // (0,0,1) joins the child's offset as (0,1,2), scales to (0,2,4), turns to (4,2,0), moves to (14,2,0).
    expectNear(child->transform().transformPoint({0, 0, 1}), {14, 2, 0});
    expectNear(child->transform().inverseTransformPoint({14, 2, 0}), {0, 0, 1});

    child->transform().setPosition({10, 0, -4});
    // Undoing the parent in reverse order: minus (10,0,0) leaves (0,0,-4), turning back by 90
    // gives (4,0,0), and halving gives (2,0,0).
    expectNear(child->transform().localPosition(), {2, 0, 0});
    child->transform().setRotation(Quaternion::euler(0, 90, 0));
    // The requested world rotation equals the parent's yaw, so nothing is left for the child
    // itself.
    expectNear(child->transform().localEulerAngles(), {0, 0, 0}, 1e-3f);

    const engine::Matrix4 m = child->transform().localToWorldMatrix();
    // The child's uneven scale of (1,3,1) makes this product miss the identity if the inverse
    // treats the axes alike.
    const engine::Matrix4 identity = m * child->transform().worldToLocalMatrix();
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(identity.at(r, c), r == c ? 1.0f : 0.0f, 1e-4f);
    }
}

TEST_F(TransformMaths, ReparentingKeepsWorldPoseOrLocalPoseAsAsked) {
    GameObject* holder = GameObject::create("Holder");
    holder->transform().setLocalPosition({0, 5, 0});
    holder->transform().setLocalEulerAngles({0, 0, 90});
    holder->transform().setLocalScale({2, 2, 2});

    GameObject* kept = GameObject::create("Kept");
    kept->transform().setLocalPosition({1, 1, 1});
    // Passing true keeps the world pose, so the local one must absorb the holder: (1,1,1) less the
    // lift is (1,-4,1), rolled back (-4,-1,1), halved (-2,-0.5,0.5).
    kept->setParent(holder, true);
    expectNear(kept->transform().position(), {1, 1, 1});
    expectNear(kept->transform().lossyScale(), {1, 1, 1});
    expectNear(kept->transform().eulerAngles(), {0, 0, 0}, 1e-3f);

    GameObject* local = GameObject::create("Local");
    local->transform().setLocalPosition({1, 0, 0});
    local->setParent(holder, false);
    expectNear(local->transform().localPosition(), {1, 0, 0});
    // Scaled to (2,0,0), rolled 90 to (0,2,0), lifted to (0,7,0).
    expectNear(local->transform().position(), {0, 7, 0});

    // With no parent, local and world are the same, so the world position and the inherited scale
    // of 2 become the local values.
    local->setParent(nullptr, true);
    expectNear(local->transform().localPosition(), {0, 7, 0});
    expectNear(local->transform().localScale(), {2, 2, 2});
}

TEST_F(TransformMaths, LookAtPointsForwardAtTheTarget) {
    GameObject* eye = GameObject::create("Eye");
    eye->transform().setPosition({0, 0, -10});
    // The target is at the eye's own height, straight along +X, so turning toward it leaves up at
    // +Y.
    eye->transform().lookAt({10, 0, -10});
    expectNear(eye->transform().forward(), {1, 0, 0});
    expectNear(eye->transform().up(), {0, 1, 0});
}

}  // namespace
