/*
 * Copies vectors, quaternions and poses between the engine's types and Bullet's, with quaternion
 * parts in x, y, z, w order on both sides.
 */
#pragma once
// Conversions between the engine's value types and Bullet's. Only for physics sources.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine::bullet {

inline btVector3 toBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
// Normalized on the way in, so rounding errors of the simulation do not reach the engine's
// rotations.
inline Quaternion fromBt(const btQuaternion& q) { return Quaternion{q.x(), q.y(), q.z(), q.w()}.normalized(); }
inline btTransform pose(Vector3 position, Quaternion rotation) { return btTransform(toBt(rotation), toBt(position)); }
// Turns a mirrored scale such as (-2, 1, 1) into (2, 1, 1).
inline Vector3 absolute(Vector3 v) { return {v.x < 0 ? -v.x : v.x, v.y < 0 ? -v.y : v.y, v.z < 0 ? -v.z : v.z}; }

}  // namespace engine::bullet
