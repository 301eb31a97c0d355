#pragma once
// Polygons with holes and their triangulation by ear clipping.
#include <array>
#include <cstdint>
#include <vector>

#include "tools/geometry_path.h"

namespace vorn::tools {

struct Polygon {
    Ring outer;               // counter-clockwise (positive signed area)
    std::vector<Ring> holes;  // clockwise
};

struct Mesh {
    std::vector<Point2> vertices;
    std::vector<std::array<uint32_t, 3>> triangles;  // counter-clockwise, indices into vertices
};

// Shoelace area: positive for counter-clockwise rings in a y-up frame.
double signedArea(const Ring& ring);
bool pointInRing(Point2 p, const Ring& ring);

// Sorts rings into polygons by nesting: a ring inside an odd number of others
// is a hole of the smallest ring around it, the others are outlines (islands
// inside holes included). Orientation is normalised as documented above.
std::vector<Polygon> groupRings(std::vector<Ring> rings);

// Triangulates one polygon: holes are bridged into the outline, then ears are
// clipped. Every vertex of the outline and holes appears once in the result.
Mesh triangulate(const Polygon& polygon);

}  // namespace vorn::tools
