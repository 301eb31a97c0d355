/*
 * Turns a ring of control points into evenly spaced centre-line points and finds the position,
 * heading and right-hand side at any distance along them. The constructor does the curve work
 * once; later queries only wrap the distance and interpolate between neighbouring points. With
 * fewer than three control points or a spacing not above zero no points are made, and the position
 * and direction queries fall back to fixed values.
 */
#include "services/road/road_spline.h"

#include <algorithm>
#include <cmath>

namespace services {

using engine::Vector3;

namespace {

// Centripetal Catmull-Rom between p1 and p2: no loops or cusps at sharp control points.
Vector3 catmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float t) {
    // Knots grow by the square root of the distance: points 4 and then 9 apart give 0, 2, 5. The
    // minimum keeps repeated control points from causing a division by zero.
    auto knot = [](float ti, Vector3 a, Vector3 b) { return ti + std::max(std::sqrt(Vector3::distance(a, b)), 1e-4f); };
    const float t0 = 0.0f;
    const float t1 = knot(t0, p0, p1);
    const float t2 = knot(t1, p1, p2);
    const float t3 = knot(t2, p2, p3);
    // Maps t from 0..1 onto the middle knot span, so 0 gives p1 and 1 gives p2.
    const float u = t1 + (t2 - t1) * t;
    const Vector3 a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
    const Vector3 a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
    const Vector3 a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
    const Vector3 b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
    const Vector3 b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
    return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

}  // namespace

RoadSpline::RoadSpline(const std::vector<Vector3>& control, float spacing) {
    const int n = static_cast<int>(control.size());
    if (n < 3 || !(spacing > 0.0f)) return;
    // A dense polyline first, then equal steps along it.
    constexpr int kSubdivisions = 32;
    std::vector<Vector3> dense;
    dense.reserve(static_cast<size_t>(n) * kSubdivisions + 1);
    for (int i = 0; i < n; ++i) {
        // Adding n keeps the index from going negative: for i = 0 and n = 4 it is 3.
        const Vector3 p0 = control[(i + n - 1) % n];
        const Vector3 p1 = control[i];
        const Vector3 p2 = control[(i + 1) % n];
        const Vector3 p3 = control[(i + 2) % n];
        for (int s = 0; s < kSubdivisions; ++s) dense.push_back(catmullRom(p0, p1, p2, p3, s / float(kSubdivisions)));
    }
    // Closes the loop, so the measured length includes the stretch back to the start.
    dense.push_back(dense.front());
    std::vector<float> along(dense.size(), 0.0f);
    for (size_t i = 1; i < dense.size(); ++i) along[i] = along[i - 1] + Vector3::distance(dense[i - 1], dense[i]);
    const float total = along.back();
    // The spacing is adjusted to fit a whole number of steps: length 101 at spacing 2 gives 51
    // points about 1.98 apart.
    const int count = std::max(3, static_cast<int>(std::lround(total / spacing)));
    length_ = total;
    points_.reserve(count);
    // The targets only increase, so the segment index never has to go back and one pass covers the
    // loop.
    size_t seg = 1;
    for (int i = 0; i < count; ++i) {
        const float d = total * i / count;
        while (seg + 1 < dense.size() && along[seg] < d) ++seg;
        const float span = along[seg] - along[seg - 1];
        const float t = span > 0.0f ? (d - along[seg - 1]) / span : 0.0f;
        points_.push_back(Vector3::lerpUnclamped(dense[seg - 1], dense[seg], t));
    }
}

// For length 100, 250 becomes 50 and -30 becomes 70. A tiny negative remainder can round up to the
// full length when it is added; the last line turns that into 0.
float RoadSpline::wrap(float distance) const {
    if (length_ <= 0.0f) return 0.0f;
    float r = std::fmod(distance, length_);
    if (r < 0.0f) r += length_;
    return r >= length_ ? 0.0f : r;
}

Vector3 RoadSpline::positionAt(float distance) const {
    if (points_.empty()) return {};
    const int n = static_cast<int>(points_.size());
    // A point index plus a fraction: with 50 points over length 100, distance 33 gives 16.5,
    // halfway between points 16 and 17. The clamp below guards against rounding up to n.
    const float step = wrap(distance) / length_ * n;
    const int i = std::min(static_cast<int>(step), n - 1);
    return Vector3::lerpUnclamped(points_[i], points_[(i + 1) % n], step - i);
}

Vector3 RoadSpline::directionAt(float distance) const {
    if (points_.empty()) return engine::Vector3::forward();
    // Looks half a point spacing ahead and behind; wrapping makes this work across the start of
    // the loop.
    const float h = length_ / points_.size() * 0.5f;
    const Vector3 d = positionAt(distance + h) - positionAt(distance - h);
    return d.normalized();
}

Vector3 RoadSpline::rightAt(float distance) const {
    Vector3 forward = directionAt(distance);
    // Flattened so that the right-hand side stays level on slopes. Up cross forward gives +x for a
    // road heading along +z.
    forward.y = 0.0f;
    return Vector3::cross(Vector3::up(), forward.normalized()).normalized();
}

}  // namespace services
