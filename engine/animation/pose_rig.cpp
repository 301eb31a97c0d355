/*
 * Shows a pose as local rotations and one hip offset on joints found by name. The first apply
 * after construction or a rebind looks the joints up and stores their rest transforms; later calls
 * start from those stored values, not from the current ones, so a held pose does not add up from
 * frame to frame.
 */
#include "engine/animation/pose_rig.h"

#include "engine/animation/animator.h"
#include "engine/core/game_object.h"

namespace engine {

namespace {
// Kept in the order of PoseRig::Joint, because bind uses the enum value as the index.
constexpr const char* kJointNames[] = {"Hips", "Spine", "Head", "LeftArm", "RightArm", "LeftLeg", "RightLeg"};
}

void PoseRig::rebind() { bound_ = false; }

void PoseRig::bind() {
    for (int i = 0; i < JointCount; ++i) {
        GameObject* joint = gameObject().findDescendant(kJointNames[i]);
        joints_[i] = joint ? Bound{joint, joint->transform().localPosition(), joint->transform().localRotation()} : Bound{};
    }
    bound_ = true;
}

void PoseRig::apply(const Pose& pose) {
    if (!bound_) bind();
    auto turn = [this](Joint j, Vector3 degrees) {
        if (GameObject* o = joints_[j].object.get()) {
            o->transform().setLocalRotation(joints_[j].restRotation * Quaternion::euler(degrees));
        }
    };
    if (GameObject* hips = joints_[Hips].object.get()) {
        // With the default depth of 0.45, a crouch of 0.5 puts the hips 0.225 below their rest
        // position.
        hips->transform().setLocalPosition(joints_[Hips].restPosition - Vector3{0, pose.crouch * crouchDepth_, 0});
    }
    turn(Spine, {pose.bodyLean, pose.bodyTurn, 0});
    turn(Head, {pose.headPitch, pose.headYaw, 0});
    // Arms hang down: a forward swing turns them about x, a raise about the body's forward axis.
    turn(LeftArm, {-pose.leftArmForward, 0, -pose.leftArmRaise});
    turn(RightArm, {-pose.rightArmForward, 0, pose.rightArmRaise});
    turn(LeftLeg, {-pose.leftLegForward, 0, 0});
    turn(RightLeg, {-pose.rightLegForward, 0, 0});
}

void PoseRig::lateUpdate() {
    if (const Animator* animator = getComponent<Animator>()) apply(animator->pose());
}

}  // namespace engine
