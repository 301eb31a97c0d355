/*
 * Creates rotations from an axis or Euler angles, combines and interpolates them, and converts
 * them back to degrees. Angles are in degrees at the interface and in radians inside. `euler` and
 * `eulerAngles` must agree on one rotation order, because the second reads its angles out of the
 * matrix that the first one's product implies.
 */
#include "engine/core/quaternion.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr float kDegToRad = std::numbers::pi_v<float> / 180.0f;
constexpr float kRadToDeg = 180.0f / std::numbers::pi_v<float>;

// Maps an angle into 0 up to but not including 360; -90 becomes 270.
float wrapDegrees(float degrees) {
    float wrapped = std::fmod(degrees, 360.0f);
    if (wrapped < 0.0f) wrapped += 360.0f;
    // fmod of a value just below 0 can round back up to 360.
    return wrapped >= 360.0f ? 0.0f : wrapped;
}

}  // namespace

Quaternion Quaternion::angleAxis(float degrees, Vector3 axis) {
    const Vector3 n = axis.normalized();
    // Rotating a vector applies the quaternion on both sides, so each side carries half the angle.
    const float half = degrees * kDegToRad * 0.5f;
    const float s = std::sin(half);
    return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::euler(Vector3 degrees) {
    // Z first, then X, then Y.
    const Quaternion qx = angleAxis(degrees.x, Vector3::right());
    const Quaternion qy = angleAxis(degrees.y, Vector3::up());
    const Quaternion qz = angleAxis(degrees.z, Vector3::forward());
    // The rightmost factor acts on a vector first.
    return qy * qx * qz;
}

Vector3 Quaternion::eulerAngles() const {
    const Quaternion q = normalized();
    // Only the rotation matrix entries needed below, named by row then column. For this order m12
    // is -sin(x), while m02 and m22 are sin(y) and cos(y), both times cos(x).
    const float m02 = 2 * (q.x * q.z + q.w * q.y);
    const float m00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    const float m10 = 2 * (q.x * q.y + q.w * q.z);
    const float m11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    const float m12 = 2 * (q.y * q.z - q.w * q.x);
    const float m20 = 2 * (q.x * q.z - q.w * q.y);
    const float m22 = 1 - 2 * (q.x * q.x + q.y * q.y);

    // Rounding can push the value just past 1, where asin returns NaN.
    const float sinX = std::clamp(-m12, -1.0f, 1.0f);
    const float x = std::asin(sinX);
    float y;
    float z;
    // Past about 89.7 degrees of pitch cos(x) is close to 0, and both atan2 calls would work on
    // rounding noise.
    if (std::abs(sinX) < 0.99999f) {
        y = std::atan2(m02, m22);
        z = std::atan2(m10, m11);
    } else {
        // Looking straight up or down: roll and yaw share one axis; put it all in yaw.
        y = std::atan2(-m20, m00);
        z = 0.0f;
    }
    return {wrapDegrees(x * kRadToDeg), wrapDegrees(y * kRadToDeg), wrapDegrees(z * kRadToDeg)};
}

Quaternion Quaternion::inverse() const {
    const float n = x * x + y * y + z * z + w * w;
    if (n <= 0.0f) return identity();
    // Dividing by the squared length makes this a true inverse for non-unit input as well: (0, 0,
    // 0, 2) gives w = 2 / 4 = 0.5.
    return {-x / n, -y / n, -z / n, w / n};
}

Quaternion Quaternion::normalized() const {
    const float n = std::sqrt(x * x + y * y + z * z + w * w);
    if (n <= 1e-12f) return identity();
    return {x / n, y / n, z / n, w / n};
}

Quaternion Quaternion::operator*(Quaternion b) const {
    return {w * b.x + x * b.w + y * b.z - z * b.y,
            w * b.y - x * b.z + y * b.w + z * b.x,
            w * b.z + x * b.y - y * b.x + z * b.w,
            w * b.w - x * b.x - y * b.y - z * b.z};
}

// Expanded form of q * v * inverse(q), cheaper than two quaternion products. It holds for unit
// quaternions only, and nothing here normalises.
Vector3 Quaternion::operator*(Vector3 v) const {
    const Vector3 u{x, y, z};
    const Vector3 t = Vector3::cross(u, v) * 2.0f;
    return v + t * w + Vector3::cross(u, t);
}

Quaternion Quaternion::slerp(Quaternion a, Quaternion b, float t) {
    float cosTheta = dot(a, b);
    // Take the short way round.
    if (cosTheta < 0.0f) {
        // q and -q are the same rotation, so flipping the sign changes only the path taken.
        b = {-b.x, -b.y, -b.z, -b.w};
        cosTheta = -cosTheta;
    }
    // Nearly equal inputs make sin(theta) approach 0 in the divisions below, so blend linearly and
    // renormalise. This also catches a dot product rounded above 1, which acos rejects.
    if (cosTheta > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .normalized();
    }
    const float theta = std::acos(cosTheta);
    const float sinTheta = std::sin(theta);
    const float wa = std::sin((1 - t) * theta) / sinTheta;
    const float wb = std::sin(t * theta) / sinTheta;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::angle(Quaternion a, Quaternion b) {
    // The absolute value treats q and -q as equal, so the result stays within 0 to 180. The dot
    // product is the cosine of half the angle: 0.7071 gives 45, doubled to 90.
    const float d = std::min(std::abs(dot(a.normalized(), b.normalized())), 1.0f);
    return 2.0f * std::acos(d) * kRadToDeg;
}

}  // namespace engine
