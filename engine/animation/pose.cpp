/*
 * Blends two poses field by field, all at the same weight, to give a pose part way between them.
 */
#include "engine/animation/pose.h"

namespace engine {

Pose Pose::lerp(const Pose& a, const Pose& b, float t) {
    // The weight is not clamped: t = 0 gives a, 0.5 the midpoint, and 1.5 runs past b by half the
    // distance.
    auto mix = [t](float x, float y) { return x + (y - x) * t; };
    Pose p;
    p.bodyLean = mix(a.bodyLean, b.bodyLean);
    p.bodyTurn = mix(a.bodyTurn, b.bodyTurn);
    p.crouch = mix(a.crouch, b.crouch);
    p.headPitch = mix(a.headPitch, b.headPitch);
    p.headYaw = mix(a.headYaw, b.headYaw);
    p.leftArmRaise = mix(a.leftArmRaise, b.leftArmRaise);
    p.leftArmForward = mix(a.leftArmForward, b.leftArmForward);
    p.rightArmRaise = mix(a.rightArmRaise, b.rightArmRaise);
    p.rightArmForward = mix(a.rightArmForward, b.rightArmForward);
    p.leftLegForward = mix(a.leftLegForward, b.leftLegForward);
    p.rightLegForward = mix(a.rightLegForward, b.rightLegForward);
    return p;
}

}  // namespace engine
