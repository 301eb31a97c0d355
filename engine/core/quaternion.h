#pragma once
// Rotations. Euler angles are in degrees and applied Z, then X, then Y (roll, pitch, yaw),
// so that a yaw turns about the world up axis after the object has pitched and rolled.
#include "engine/core/vector.h"

namespace engine {

struct Quaternion {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float w = 1.0f;

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion euler(Vector3 degrees);
    static Quaternion euler(float x, float y, float z) { return euler(Vector3{x, y, z}); }
    static Quaternion angleAxis(float degrees, Vector3 axis);
    static Quaternion slerp(Quaternion a, Quaternion b, float t);
    static float dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float angle(Quaternion a, Quaternion b);

    // Each angle in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion inverse() const;
    Quaternion normalized() const;

    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
};

}  // namespace engine
