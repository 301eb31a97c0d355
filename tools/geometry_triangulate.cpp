/*
 * Turns closed rings of points into triangle meshes. groupRings sorts loose rings into polygons by
 * how deeply they nest, using signedArea for size and pointInRing for containment, and leaves
 * outlines counter-clockwise and holes clockwise. triangulate relies on those directions without
 * checking them: it lays all points into one vertex array, splices the holes one by one into a
 * single chain of indices, then cuts triangles off that chain until at most three entries remain.
 * The chain holds indices only, so dropping an entry leaves the mesh's vertices untouched.
 */
#include "tools/geometry_triangulate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace vorn::tools {
namespace {

// Twice the signed area of the triangle o, a, b: positive when b lies left of the ray from o
// through a, zero when the three are in line. For o (0,0), a (1,0), b (0,1) it gives 1*1 - 0*0 =
// 1.
double cross(Point2 o, Point2 a, Point2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// Exact, without a tolerance: a spliced chain repeats indices, and the copies to be recognised
// have identical coordinates.
bool samePoint(Point2 a, Point2 b) { return a.x == b.x && a.y == b.y; }

// Closed triangle test for a counter-clockwise triangle.
bool inTriangle(Point2 p, Point2 a, Point2 b, Point2 c) {
    return cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0;
}

// Proper crossing of two segments; touching at shared end points does not count.
bool segmentsCross(Point2 a, Point2 b, Point2 c, Point2 d) {
    if (samePoint(a, c) || samePoint(a, d) || samePoint(b, c) || samePoint(b, d)) return false;
    double d1 = cross(a, b, c), d2 = cross(a, b, d), d3 = cross(c, d, a), d4 = cross(c, d, b);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
    // Only asked when r is already known to be in line with p and q, so their bounding box is
    // enough to tell whether r lies between them.
    auto onSegment = [](Point2 p, Point2 q, Point2 r) {
        return std::min(p.x, q.x) <= r.x && r.x <= std::max(p.x, q.x) && std::min(p.y, q.y) <= r.y &&
               r.y <= std::max(p.y, q.y);
    };
    return (d1 == 0 && onSegment(a, b, c)) || (d2 == 0 && onSegment(a, b, d)) || (d3 == 0 && onSegment(c, d, a)) ||
           (d4 == 0 && onSegment(c, d, b));
}

// The polygon being clipped: vertex indices in order around the boundary.
struct Chain {
    // Refers to the mesh's own vertex array, which must outlive the chain.
    const std::vector<Point2>& points;
    std::vector<uint32_t> order;
    // Wraps around, so callers write i + n - 1 for the predecessor without going below zero. The
    // order must not be empty.
    Point2 at(size_t i) const { return points[order[i % order.size()]]; }
};

// Is the diagonal from chain vertex i towards point q inside the polygon at i?
bool locallyInside(const Chain& chain, size_t i, Point2 q) {
    size_t n = chain.order.size();
    Point2 prev = chain.at(i + n - 1), cur = chain.at(i), next = chain.at(i + 1);
    // At a convex or straight corner q must lie on or to the left of both edges. With prev (0,1),
    // cur (0,0), next (1,0) and q (1,1) both products are -1, so q passes.
    if (cross(prev, cur, next) >= 0) return cross(cur, q, next) <= 0 && cross(cur, prev, q) <= 0;
    return !(cross(cur, q, prev) > 0 && cross(cur, next, q) > 0);
}

// Splices a hole into the chain through the nearest visible vertex pair.
void bridgeHole(Chain& chain, const std::vector<uint32_t>& hole, const std::vector<std::vector<uint32_t>>& pending) {
    const auto& pts = chain.points;
    auto crossesAnything = [&](Point2 a, Point2 b) {
        auto crossesLoop = [&](const std::vector<uint32_t>& loop) {
            for (size_t k = 0; k < loop.size(); ++k) {
                // The bridge starts and ends on loop vertices; segmentsCross ignores the edges
                // that meet it there, or each bridge would count as blocked.
                if (segmentsCross(a, b, pts[loop[k]], pts[loop[(k + 1) % loop.size()]])) return true;
            }
            return false;
        };
        if (crossesLoop(chain.order) || crossesLoop(hole)) return true;
        return std::any_of(pending.begin(), pending.end(), crossesLoop);
    };
    struct Candidate {
        double distance;
        size_t chainPos;
        size_t holePos;
    };
    std::vector<Candidate> candidates;
    for (size_t h = 0; h < hole.size(); ++h) {
        for (size_t c = 0; c < chain.order.size(); ++c) {
            Point2 a = pts[hole[h]], b = chain.at(c);
            candidates.push_back({std::hypot(a.x - b.x, a.y - b.y), c, h});
        }
    }
    std::sort(candidates.begin(), candidates.end(),
              [](const Candidate& l, const Candidate& r) { return l.distance < r.distance; });
    // These zeros stand when no candidate passes: the hole is then joined by its first vertex to
    // the first chain entry.
    size_t chainPos = 0, holePos = 0;
    // Shortest first, so the loop can stop at the first pair that passes both tests.
    for (const Candidate& cand : candidates) {
        Point2 h = pts[hole[cand.holePos]];
        if (locallyInside(chain, cand.chainPos, h) && !crossesAnything(chain.at(cand.chainPos), h)) {
            chainPos = cand.chainPos;
            holePos = cand.holePos;
            break;
        }
    }
    // chain[..chainPos], hole from holePos all the way round back to holePos, chain[chainPos..]
    std::vector<uint32_t> merged(chain.order.begin(), chain.order.begin() + static_cast<long>(chainPos) + 1);
    // The <= repeats the hole's starting vertex, and the insert below repeats the chain's, which
    // gives the bridge its way in and its way back. Chain 0 1 2 3 with hole 4 5 6, chainPos 1 and
    // holePos 2 becomes 0 1 6 4 5 6 1 2 3: two entries more than both loops together.
    for (size_t k = 0; k <= hole.size(); ++k) merged.push_back(hole[(holePos + k) % hole.size()]);
    merged.insert(merged.end(), chain.order.begin() + static_cast<long>(chainPos), chain.order.end());
    chain.order = std::move(merged);
}

bool isEar(const Chain& chain, size_t i) {
    size_t n = chain.order.size();
    Point2 a = chain.at(i + n - 1), b = chain.at(i), c = chain.at(i + 1);
    if (cross(a, b, c) <= 0) return false;
    for (size_t k = 0; k < n; ++k) {
        Point2 p = chain.at(k);
        // A spliced chain holds bridge vertices twice. Without this skip the copy of a corner
        // would lie in the closed triangle and block the ear.
        if (samePoint(p, a) || samePoint(p, b) || samePoint(p, c)) continue;
        if (inTriangle(p, a, b, c)) return false;
    }
    return true;
}

}  // namespace

double signedArea(const Ring& ring) {
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const Point2& a = ring[i];
        const Point2& b = ring[(i + 1) % ring.size()];
        // The square (0,0), (2,0), (2,2), (0,2) adds 0, 4, 4 and 0, which halves to 4. Walked the
        // other way it gives -4.
        sum += a.x * b.y - b.x * a.y;
    }
    return sum / 2;
}

bool pointInRing(Point2 p, const Ring& ring) {
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const Point2& a = ring[i];
        const Point2& b = ring[j];
        // Casts a ray towards larger x and flips on each edge it meets. Using > for both ends
        // leaves out horizontal edges, so the division never has a zero divisor, and counts a
        // vertex at p's height for one of the two edges passing through it, not both.
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

std::vector<Polygon> groupRings(std::vector<Ring> rings) {
    size_t n = rings.size();
    std::vector<double> area(n);
    std::vector<int> depth(n, 0);
    std::vector<std::vector<size_t>> containers(n);
    for (size_t i = 0; i < n; ++i) area[i] = std::fabs(signedArea(rings[i]));
    for (size_t i = 0; i < n; ++i) {
        for (size_t j = 0; j < n; ++j) {
            // One point stands for the whole ring, which presumes that rings do not cross; each
            // ring needs at least one point. The strict area test keeps two equal rings from
            // containing each other.
            if (i != j && area[j] > area[i] && pointInRing(rings[i][0], rings[j])) {
                ++depth[i];
                containers[i].push_back(j);
            }
        }
    }
    std::vector<Polygon> polygons;
    std::vector<long> polygonOf(n, -1);
    for (size_t i = 0; i < n; ++i) {
        // Three squares nested in each other have depths 0, 1 and 2: the first and third become
        // polygons, the second a hole of the first. All outlines are placed before the first hole,
        // so polygonOf is filled when the next loop reads it.
        if (depth[i] % 2 != 0) continue;
        if (signedArea(rings[i]) < 0) std::reverse(rings[i].begin(), rings[i].end());
        polygonOf[i] = static_cast<long>(polygons.size());
        polygons.push_back({rings[i], {}});
    }
    for (size_t i = 0; i < n; ++i) {
        if (depth[i] % 2 == 0) continue;
        size_t owner = containers[i][0];
        for (size_t c : containers[i]) {
            // The direct parent sits exactly one level up. The first container is only a starting
            // guess, replaced as soon as one of the right depth turns up.
            if (depth[c] == depth[i] - 1 && (depth[owner] != depth[i] - 1 || area[c] < area[owner])) owner = c;
        }
        if (signedArea(rings[i]) > 0) std::reverse(rings[i].begin(), rings[i].end());
        polygons[static_cast<size_t>(polygonOf[owner])].holes.push_back(rings[i]);
    }
    return polygons;
}

Mesh triangulate(const Polygon& polygon) {
    Mesh mesh;
    mesh.vertices = polygon.outer;
    std::vector<std::vector<uint32_t>> holes;
    for (const Ring& hole : polygon.holes) {
        std::vector<uint32_t> loop(hole.size());
        // Numbering continues after the points already laid down, so this must read the size
        // before the insert below. After 4 outline points a hole of 3 gets 4, 5, 6.
        std::iota(loop.begin(), loop.end(), static_cast<uint32_t>(mesh.vertices.size()));
        mesh.vertices.insert(mesh.vertices.end(), hole.begin(), hole.end());
        holes.push_back(std::move(loop));
    }
    Chain chain{mesh.vertices, std::vector<uint32_t>(polygon.outer.size())};
    std::iota(chain.order.begin(), chain.order.end(), 0u);
    // Rightmost holes first, so each bridge sees the holes still to come as obstacles.
    std::sort(holes.begin(), holes.end(), [&](const auto& a, const auto& b) {
        auto maxX = [&](const auto& loop) {
            double m = -std::numeric_limits<double>::infinity();
            for (uint32_t v : loop) m = std::max(m, mesh.vertices[v].x);
            return m;
        };
        return maxX(a) > maxX(b);
    });
    for (size_t h = 0; h < holes.size(); ++h) {
        std::vector<std::vector<uint32_t>> pending(holes.begin() + static_cast<long>(h) + 1, holes.end());
        bridgeHole(chain, holes[h], pending);
    }

    size_t i = 0, sinceLastEar = 0;
    while (chain.order.size() > 3) {
        size_t n = chain.order.size();
        i %= n;
        // A full round has passed without an ear, so trying further corners of the unchanged chain
        // would loop forever.
        bool stuck = sinceLastEar >= n;
        if (stuck) {
            // Degenerate input (collinear runs, touching rings): drop a flat
            // vertex, or clip a convex one, so clipping always terminates.
            size_t flat = n, convex = n;
            for (size_t k = 0; k < n; ++k) {
                double c = cross(chain.at(k + n - 1), chain.at(k), chain.at(k + 1));
                if (c == 0 && flat == n) flat = k;
                if (c > 0 && convex == n) convex = k;
            }
            if (flat != n) {
                chain.order.erase(chain.order.begin() + static_cast<long>(flat));
                sinceLastEar = 0;
                continue;
            }
            i = convex != n ? convex : i;
        }
        if (stuck || isEar(chain, i)) {
            mesh.triangles.push_back({chain.order[(i + n - 1) % n], chain.order[i], chain.order[(i + 1) % n]});
            // After the erase i names the vertex that followed the ear; the modulo at the top of
            // the loop wraps it if the last entry went.
            chain.order.erase(chain.order.begin() + static_cast<long>(i));
            sinceLastEar = 0;
        } else {
            ++i;
            ++sinceLastEar;
        }
    }
    // A ring of fewer than three points gets no triangle, nor does a remainder without area. A
    // square with a square hole has 4 + 4 + 2 = 10 entries and ends with 8 triangles if no flat
    // vertex was dropped.
    if (chain.order.size() == 3 && cross(chain.at(0), chain.at(1), chain.at(2)) != 0) {
        mesh.triangles.push_back({chain.order[0], chain.order[1], chain.order[2]});
    }
    return mesh;
}

}  // namespace vorn::tools
