/*
 * Builds axis-aligned boxes from points and refits them after a transform, passing emptiness
 * through unchanged.
 */
#include "engine/render/bounds.h"

#include <algorithm>
#include <cmath>

namespace engine {

Bounds Bounds::fromPoints(const std::vector<Vector3>& points) {
    // An empty list gives the default box, marked empty; a single point gives zero extents but is
    // not empty.
    if (points.empty()) return {};
    Vector3 low = points.front(), high = points.front();
    for (const Vector3& p : points) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    return {(low + high) * 0.5f, (high - low) * 0.5f, false};
}

Bounds Bounds::transformed(const Matrix4& matrix) const {
    if (empty) return *this;
    // Each world axis spans the absolute projections of the rotated, scaled half extents.
    Vector3 half;
    float* out[3] = {&half.x, &half.y, &half.z};
    const float in[3] = {extents.x, extents.y, extents.z};
    for (int row = 0; row < 3; ++row) {
        float sum = 0.0f;
        // fabs keeps opposite signs from cancelling: unit extents turned 45 degrees about z give x
        // = 0.707 + 0.707 = 1.414.
        for (int column = 0; column < 3; ++column) sum += std::fabs(matrix.at(row, column)) * in[column];
        *out[row] = sum;
    }
    return {matrix.multiplyPoint(center), half, false};
}

}  // namespace engine
