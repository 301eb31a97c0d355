#include "engine/render/frustum.h"

#include <cmath>

namespace engine {

Frustum Frustum::fromViewProjection(const Matrix4& m) {
    // A point is inside when -w <= x, y, z <= w; each bound is one plane of rows of m.
    auto plane = [&m](int row, float sign) {
        return Plane{{m.at(3, 0) + sign * m.at(row, 0), m.at(3, 1) + sign * m.at(row, 1), m.at(3, 2) + sign * m.at(row, 2)},
                     m.at(3, 3) + sign * m.at(row, 3)};
    };
    Frustum f;
    f.planes_ = {plane(0, 1), plane(0, -1), plane(1, 1), plane(1, -1), plane(2, 1), plane(2, -1)};
    return f;
}

bool Frustum::intersects(const Bounds& bounds) const {
    if (bounds.empty) return false;
    for (const Plane& p : planes_) {
        const float reach = bounds.extents.x * std::fabs(p.normal.x) + bounds.extents.y * std::fabs(p.normal.y) +
                            bounds.extents.z * std::fabs(p.normal.z);
        if (Vector3::dot(p.normal, bounds.center) + p.distance < -reach) return false;
    }
    return true;
}

}  // namespace engine
