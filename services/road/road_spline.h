#pragma once
// The centre line of a closed road: a smooth curve through the control points, sampled at
// equal distances, so point i lies at distance i × length / pointCount from the start.
#include <vector>

#include "engine/core/vector.h"

namespace services {

class RoadSpline {
public:
    RoadSpline() = default;
    // At least three control points; `spacing` is the distance between two centre-line points.
    RoadSpline(const std::vector<engine::Vector3>& controlPoints, float spacing);

    float length() const { return length_; }
    // Any distance, wrapped onto the loop: past the length continues from the start,
    // negative distances count back from the end.
    engine::Vector3 positionAt(float distance) const;
    // Unit direction of travel at the distance.
    engine::Vector3 directionAt(float distance) const;
    // Horizontal unit vector to the right of the direction of travel.
    engine::Vector3 rightAt(float distance) const;
    // The distance brought into [0, length).
    float wrap(float distance) const;
    const std::vector<engine::Vector3>& centerLine() const { return points_; }

private:
    std::vector<engine::Vector3> points_;
    float length_ = 0.0f;
};

}  // namespace services
