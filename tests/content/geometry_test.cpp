/*
 * Follows province outlines from SVG path text to triangles: parseSvgPath turns a path into rings,
 * groupRings sorts rings into outlines with holes, and triangulate fills a polygon. Direction
 * carries meaning throughout: outlines have a positive signed area and holes a negative one, so
 * plain sums give the area to cover. The last test applies the same counts and sums to the shipped
 * provinces.json, using its own area formula on the stored numbers instead of the tools.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numbers>
#include <stdexcept>

#include "tools/geometry_path.h"
#include "tools/geometry_triangulate.h"

using vorn::tools::groupRings;
using vorn::tools::Mesh;
using vorn::tools::parseSvgPath;
using vorn::tools::Point2;
using vorn::tools::Polygon;
using vorn::tools::Ring;
using vorn::tools::signedArea;
using vorn::tools::triangulate;

namespace {

// How far, in path units, the straight pieces may stray from a curve.
constexpr double kTolerance = 0.05;

// Compares point by point from the first, so the start and the direction of the ring matter too.
// The size assertion ends this helper before the loop could index past the shorter list.
void expectRing(const Ring& ring, const std::vector<Point2>& expected) {
    ASSERT_EQ(ring.size(), expected.size());
    for (size_t i = 0; i < ring.size(); ++i) {
        EXPECT_NEAR(ring[i].x, expected[i].x, 1e-9) << "point " << i;
        EXPECT_NEAR(ring[i].y, expected[i].y, 1e-9) << "point " << i;
    }
}

TEST(SvgPath, AbsoluteRelativeAndAxisCommandsDrawTheSameSquare) {
    const std::vector<Point2> square = {{1, 1}, {11, 1}, {11, 11}, {1, 11}};
    // Further pairs after M are lines, as in the fifth form. The sixth returns to its start before
    // closing, and that repeated point must be dropped to leave four.
    for (const char* d : {"M1 1 L11 1 L11 11 L1 11 Z", "m1 1 l10 0 l0 10 l-10 0 z", "M1 1 H11 V11 H1 Z",
                          "M1,1 h10 v10 h-10 z", "M1 1 11 1 11 11 1 11z", "M1 1 L11 1 L11 11 L1 11 L1 1 Z"}) {
        SCOPED_TRACE(d);
        auto rings = parseSvgPath(d, kTolerance);
        ASSERT_EQ(rings.size(), 1u);
        expectRing(rings[0], square);
    }
}

TEST(SvgPath, CompactNumbersAndArcFlags) {
    auto rings = parseSvgPath("M0-1.5.5.5L3e1,0", kTolerance);
    ASSERT_EQ(rings.size(), 1u);
    expectRing(rings[0], {{0, -1.5}, {0.5, 0.5}, {30, 0}});
    // "1010 0": large-arc 1, sweep 0, then the end point 10 0.
    auto arc = parseSvgPath("M0 0a5 5 0 1010 0z", kTolerance);
    ASSERT_EQ(arc.size(), 1u);
    EXPECT_NEAR(arc[0].back().x, 10, 1e-9);
    // A chord of 10 with radius 5 is half a circle, about 39.27 in area; the sign depends on the
    // sweep, hence fabs.
    EXPECT_NEAR(std::fabs(signedArea(arc[0])), std::numbers::pi * 25 / 2, 0.5);
}

TEST(SvgPath, SubpathsAndDrawingOnAfterClose) {
    auto rings = parseSvgPath("M0 0 L4 0 L4 4 Z M10 10 l4 0 l0 4 z L20 10 L20 20", kTolerance);
    ASSERT_EQ(rings.size(), 3u);
    expectRing(rings[1], {{10, 10}, {14, 10}, {14, 14}});
    // After the second "z" the pen is back at (10, 10), where the third subpath starts.
    expectRing(rings[2], {{10, 10}, {20, 10}, {20, 20}});
}

TEST(SvgPath, CurvesStayWithinTheTolerance) {
    // A circle of radius 10 from two arcs, and one from four cubic quarter arcs.
    const double k = 0.5522847498 * 10;
    // Each S names just its second control point and its end; the first control point is the
    // mirror of the previous one. After C the mirror of (k, 10) about (0, 10) is (-k, 10), so a
    // wrong reflection would bend the circle.
    std::string cubic = "M10 0 C10 " + std::to_string(k) + " " + std::to_string(k) + " 10 0 10 S-10 " +
                        std::to_string(k) + " -10 0 S" + std::to_string(-k) + " -10 0 -10 S10 " + std::to_string(-k) +
                        " 10 0 Z";
    for (const std::string& d : {std::string("M10 0 A10 10 0 0 1 -10 0 A10 10 0 0 1 10 0 Z"), cubic}) {
        SCOPED_TRACE(d);
        auto rings = parseSvgPath(d, kTolerance);
        ASSERT_EQ(rings.size(), 1u);
        EXPECT_GT(rings[0].size(), 16u);
        for (const Point2& p : rings[0]) EXPECT_NEAR(std::hypot(p.x, p.y), 10, 0.01);
        // The loop above tests the points alone; the area also catches chords that cut too deep
        // between them.
        EXPECT_NEAR(std::fabs(signedArea(rings[0])), std::numbers::pi * 100, std::numbers::pi * 100 * 0.01);
    }
}

TEST(SvgPath, SmoothCurvesReflectThePreviousControlPoint) {
    // The second quadratic's control point is the reflection (15, -10): its apex is at y = -5.
    auto q = parseSvgPath("M0 0 Q5 10 10 0 T20 0 L20 -20 Z", kTolerance);
    ASSERT_EQ(q.size(), 1u);
    double lowest = 0;
    for (const Point2& p : q[0]) {
        // The strict bounds leave out the corner (20, -20), which would otherwise be the lowest
        // point.
        if (p.x > 10 && p.x < 20) lowest = std::min(lowest, p.y);
    }
    EXPECT_NEAR(lowest, -5, kTolerance * 2);
}

TEST(SvgPath, MalformedDataIsRefused) {
    // In order: a missing coordinate, an unknown command, numbers before a command, an arc flag
    // that is neither 0 nor 1, and numbers after Z, which takes none.
    for (const char* d : {"M0 0 L1", "X1 2", "10 10 L1 1", "M0 0 A5 5 0 2 0 1 1", "M0 0 Z 5 5"}) {
        SCOPED_TRACE(d);
        EXPECT_THROW(parseSvgPath(d, kTolerance), std::runtime_error);
    }
}

// Adds signed areas without fabs, so a reversed triangle fails here instead of being counted as
// cover.
double meshArea(const Mesh& mesh) {
    double area = 0;
    for (const auto& t : mesh.triangles) {
        const Point2 &a = mesh.vertices[t[0]], &b = mesh.vertices[t[1]], &c = mesh.vertices[t[2]];
        double ta = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
        EXPECT_GT(ta, 0) << "every triangle is counter-clockwise and not flat";
        area += ta;
    }
    return area;
}

Ring square(double x, double y, double size) { return {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}}; }

TEST(Triangulate, FillsThePolygonExactlyOnce) {
    struct Case {
        const char* name;
        std::vector<Ring> rings;
    };
    const std::vector<Case> cases = {
        {"convex square", {square(0, 0, 10)}},
        {"L shape", {{{0, 0}, {10, 0}, {10, 4}, {4, 4}, {4, 10}, {0, 10}}}},
        {"comb",
         {{{0, 0}, {10, 0}, {10, 10}, {8, 10}, {8, 3}, {6, 3}, {6, 10}, {4, 10}, {4, 3}, {2, 3}, {2, 10}, {0, 10}}}},
        {"square with a hole", {square(0, 0, 10), square(3, 3, 4)}},
        {"square with two holes", {square(0, 0, 20), square(2, 2, 5), square(12, 10, 6)}},
        {"clockwise outline", {{{0, 0}, {0, 10}, {10, 10}, {10, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Grouping also sets directions: the clockwise outline is turned round, and so are the
        // holes, which square() draws counter-clockwise.
        auto polygons = groupRings(c.rings);
        ASSERT_EQ(polygons.size(), 1u);
        const Polygon& polygon = polygons[0];
        double expectedArea = signedArea(polygon.outer);
        size_t points = polygon.outer.size();
        for (const Ring& hole : polygon.holes) {
            expectedArea += signedArea(hole);  // holes are clockwise: negative
            points += hole.size();
        }
        Mesh mesh = triangulate(polygon);
        EXPECT_EQ(mesh.vertices.size(), points);
        // No points are added, and each hole costs two more triangles. The square with one hole
        // has 8 points, so 8 + 2 - 2 = 8 triangles covering 100 - 16 = 84.
        EXPECT_EQ(mesh.triangles.size(), points + 2 * polygon.holes.size() - 2);
        EXPECT_NEAR(meshArea(mesh), expectedArea, 1e-9);
        for (const auto& t : mesh.triangles) {
            Point2 centre{(mesh.vertices[t[0]].x + mesh.vertices[t[1]].x + mesh.vertices[t[2]].x) / 3,
                          (mesh.vertices[t[0]].y + mesh.vertices[t[1]].y + mesh.vertices[t[2]].y) / 3};
            // A matching total could still hide an overlap balanced by a gap, so the centres must
            // lie outside the holes.
            for (const Ring& hole : polygon.holes) EXPECT_FALSE(vorn::tools::pointInRing(centre, hole));
        }
    }
}

TEST(GroupRings, NestingDecidesHolesAndIslands) {
    // An outline, a lake in it, an island in the lake, and a separate islet.
    auto polygons = groupRings({square(0, 0, 30), square(5, 5, 20), square(10, 10, 5), square(40, 0, 3)});
    ASSERT_EQ(polygons.size(), 3u);
    EXPECT_EQ(polygons[0].holes.size(), 1u);
    EXPECT_LT(signedArea(polygons[0].holes[0]), 0);
    for (const Polygon& p : polygons) EXPECT_GT(signedArea(p.outer), 0);
    // The island is two rings deep, so it is an outline again, not a hole; its side of 5 gives 25.
    EXPECT_NEAR(signedArea(polygons[1].outer), 25, 1e-9);
    EXPECT_TRUE(polygons[1].holes.empty());
}

}  // namespace

namespace {

// Shoelace sum, positive for counter-clockwise rings. The modulo joins the last point to the
// first, which the ring does not repeat.
double ringArea(const nlohmann::json& ring) {
    double sum = 0;
    for (size_t i = 0; i < ring.size(); ++i) {
        const auto& a = ring[i];
        const auto& b = ring[(i + 1) % ring.size()];
        sum += a[0].get<double>() * b[1].get<double>() - b[0].get<double>() * a[1].get<double>();
    }
    return sum / 2;
}

TEST(ShippedGeometry, TrianglesCoverEveryProvinceExactly) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/geometry/provinces.json");
    ASSERT_TRUE(in) << "content/geometry/provinces.json";
    const auto doc = nlohmann::json::parse(in);
    ASSERT_EQ(doc["provinces"].size(), 81u);
    for (const auto& [key, province] : doc["provinces"].items()) {
        SCOPED_TRACE(key);
        double area = 0;
        size_t points = 0, holes = 0, polygons = province["polygons"].size();
        for (const auto& polygon : province["polygons"]) {
            area += ringArea(polygon["outline"]);
            points += polygon["outline"].size();
            for (const auto& hole : polygon["holes"]) {
                area += ringArea(hole);
                points += hole.size();
                ++holes;
            }
        }
        const auto& vertices = province["vertices"];
        ASSERT_EQ(vertices.size(), points);
        // A polygon of n points and h holes needs n + 2h - 2 triangles, summed here over the
        // province. Two plain polygons of 10 and 6 points give 16 - 4 = 12.
        EXPECT_EQ(province["triangles"].size(), points + 2 * holes - 2 * polygons);
        double covered = 0;
        for (const auto& t : province["triangles"]) {
            // Asserted before the indices are used below, as reading past the end of a const JSON
            // array is undefined.
            for (const auto& index : t) ASSERT_LT(index.get<size_t>(), vertices.size());
            const auto &a = vertices[t[0].get<size_t>()], &b = vertices[t[1].get<size_t>()],
                       &c = vertices[t[2].get<size_t>()];
            covered += ((b[0].get<double>() - a[0].get<double>()) * (c[1].get<double>() - a[1].get<double>()) -
                        (b[1].get<double>() - a[1].get<double>()) * (c[0].get<double>() - a[0].get<double>())) /
                       2;
        }
        EXPECT_NEAR(covered, area, area * 1e-6);
        // The stored area gets a wider margin than the triangles; the fixed 1e-4 matters when the
        // province is tiny.
        EXPECT_NEAR(province["area"].get<double>(), area, area * 1e-3 + 1e-4);
    }
}

}  // namespace
