#pragma once
// A 4x4 affine transform, column-major (m[column][row]), acting on column vectors.
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"

namespace engine {

struct Matrix4 {
    float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

    static Matrix4 identity() { return {}; }
    static Matrix4 translation(Vector3 t);
    static Matrix4 trs(Vector3 position, Quaternion rotation, Vector3 scale);

    float at(int row, int column) const { return m[column][row]; }
    Matrix4 operator*(const Matrix4& o) const;
    Vector3 multiplyPoint(Vector3 p) const;
    Vector3 multiplyVector(Vector3 v) const;
    // General inverse; the identity when the matrix is singular.
    Matrix4 inverse() const;
};

}  // namespace engine
