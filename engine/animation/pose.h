#pragma once
// A simple procedural pose of a humanoid, in degrees: enough to make a state visible
// (a punch, a kick, a duck, a wave) without skinned meshes. Zero is standing at rest.
namespace engine {

struct Pose {
    float bodyLean = 0.0f;   // forward tilt of the upper body
    float bodyTurn = 0.0f;   // turn of the upper body about the vertical axis
    float crouch = 0.0f;     // 0 standing, 1 fully down
    float headPitch = 0.0f;  // nodding down
    float headYaw = 0.0f;
    float leftArmRaise = 0.0f;    // sideways, away from the body
    float leftArmForward = 0.0f;  // forward swing
    float rightArmRaise = 0.0f;
    float rightArmForward = 0.0f;
    float leftLegForward = 0.0f;
    float rightLegForward = 0.0f;

    static Pose lerp(const Pose& a, const Pose& b, float t);
};

}  // namespace engine
