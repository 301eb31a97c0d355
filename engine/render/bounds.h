#pragma once
// An axis-aligned box, as a centre and half extents.
#include <vector>

#include "engine/core/matrix4.h"
#include "engine/core/vector.h"

namespace engine {

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size on each axis
    bool empty = true;

    static Bounds fromPoints(const std::vector<Vector3>& points);
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    // The box that holds this one after an affine transform (rotations grow it).
    Bounds transformed(const Matrix4& matrix) const;
};

}  // namespace engine
