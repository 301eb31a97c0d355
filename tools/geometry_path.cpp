/*
 * Turns SVG path data into polygon rings in a single pass. A cursor hands out commands, numbers
 * and arc flags, while the parser tracks the current point, the start of the subpath and the last
 * control point. Curves and arcs are flattened by appending points to the open ring; they add what
 * follows their start point, which the ring must already hold. A moveto, a closepath or the end of
 * the data cleans the open ring and stores it if enough points remain. Malformed data ends the
 * parse with an exception that carries the cursor's offset.
 */
#include "tools/geometry_path.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <stdexcept>
#include <string>

namespace vorn::tools {
namespace {

// Ends the recursion even if the tolerance cannot be met; 16 halvings limit one cubic to 65536
// pieces.
constexpr int kMaxSubdivision = 16;

// Cursor over the path data. It holds a view, so the text must outlive the reader.
class PathReader {
public:
    explicit PathReader(std::string_view d) : d_(d) {}

    void skipSeparators() {
        while (pos_ < d_.size() && (std::isspace(static_cast<unsigned char>(d_[pos_])) || d_[pos_] == ',')) ++pos_;
    }
    // Skips separators first, so trailing blanks or commas do not count as further data.
    bool atEnd() {
        skipSeparators();
        return pos_ >= d_.size();
    }
    bool nextIsNumber() {
        skipSeparators();
        if (pos_ >= d_.size()) return false;
        char c = d_[pos_];
        return std::isdigit(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
    }
    // Reads the current character without a bounds check: call it only after atEnd() has returned
    // false.
    char command() {
        skipSeparators();
        char c = d_[pos_];
        if (!std::isalpha(static_cast<unsigned char>(c))) fail("expected a path command");
        ++pos_;
        return c;
    }
    // Numbers may follow each other without separators, so a sign or a second dot ends the current
    // one: "10-5" reads as 10 and -5, "1.5.5" as 1.5 and .5.
    double number() {
        skipSeparators();
        size_t start = pos_;
        if (pos_ < d_.size() && (d_[pos_] == '-' || d_[pos_] == '+')) ++pos_;
        bool digits = false, dot = false;
        while (pos_ < d_.size()) {
            char c = d_[pos_];
            if (std::isdigit(static_cast<unsigned char>(c))) {
                digits = true;
            } else if (c == '.' && !dot) {
                dot = true;
            } else {
                break;
            }
            ++pos_;
        }
        if (!digits) fail("expected a number");
        if (pos_ < d_.size() && (d_[pos_] == 'e' || d_[pos_] == 'E')) {
            size_t save = pos_++;
            if (pos_ < d_.size() && (d_[pos_] == '-' || d_[pos_] == '+')) ++pos_;
            if (pos_ < d_.size() && std::isdigit(static_cast<unsigned char>(d_[pos_]))) {
                while (pos_ < d_.size() && std::isdigit(static_cast<unsigned char>(d_[pos_]))) ++pos_;
            } else {
                pos_ = save;  // an "e" that starts no exponent belongs to the next token
            }
        }
        // strtod needs a terminated string, which a view does not promise, hence the copy.
        return std::strtod(std::string(d_.substr(start, pos_ - start)).c_str(), nullptr);
    }
    // Arc flags may be written without separators ("a5 5 0 013 4").
    bool flag() {
        skipSeparators();
        if (pos_ < d_.size() && (d_[pos_] == '0' || d_[pos_] == '1')) return d_[pos_++] == '1';
        fail("expected an arc flag");
    }
    [[noreturn]] void fail(const char* what) const {
        throw std::runtime_error(std::string("path data offset ") + std::to_string(pos_) + ": " + what);
    }

private:
    std::string_view d_;
    size_t pos_ = 0;
};

// The cross product divided by the chord length gives the distance. When a and b coincide there is
// no line, so the distance to a is used; this lets a curve that returns to its start still be
// subdivided.
double distanceToLine(Point2 p, Point2 a, Point2 b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double len = std::hypot(dx, dy);
    if (len < 1e-12) return std::hypot(p.x - a.x, p.y - a.y);
    return std::fabs((p.x - a.x) * dy - (p.y - a.y) * dx) / len;
}

Point2 mid(Point2 a, Point2 b) { return {(a.x + b.x) / 2, (a.y + b.y) / 2}; }

// A cubic strays from its chord's line no farther than the farther of its two control points, so
// testing these is enough to stop. Only the end point is appended, as p0 is already in the ring.
void flattenCubic(Ring& out, Point2 p0, Point2 p1, Point2 p2, Point2 p3, double tol, int depth) {
    if (depth >= kMaxSubdivision || std::max(distanceToLine(p1, p0, p3), distanceToLine(p2, p0, p3)) <= tol) {
        out.push_back(p3);
        return;
    }
    // Splits the curve at its middle by repeated midpoints. Both halves share m, which lies on the
    // curve, and the first half must be flattened first to keep the points in order.
    Point2 a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
    Point2 ab = mid(a, b), bc = mid(b, c), m = mid(ab, bc);
    flattenCubic(out, p0, a, ab, m, tol, depth + 1);
    flattenCubic(out, m, bc, c, p3, tol, depth + 1);
}

// A quadratic is exactly a cubic whose control points lie two thirds of the way from each end to
// p1: with x values 0, 3 and 6 they get x 2 and 4.
void flattenQuadratic(Ring& out, Point2 p0, Point2 p1, Point2 p2, double tol) {
    Point2 c1{p0.x + 2.0 / 3.0 * (p1.x - p0.x), p0.y + 2.0 / 3.0 * (p1.y - p0.y)};
    Point2 c2{p2.x + 2.0 / 3.0 * (p1.x - p2.x), p2.y + 2.0 / 3.0 * (p1.y - p2.y)};
    flattenCubic(out, p0, c1, c2, p2, tol, 0);
}

// Endpoint to centre parametrisation of the SVG arc, then even steps small
// enough that the chord error stays within the tolerance.
void flattenArc(Ring& out, Point2 p0, double rx, double ry, double rotationDeg, bool largeArc, bool sweep, Point2 p1,
                double tol) {
    // An arc that ends where it starts draws nothing, and one with a zero radius is a straight
    // line. Both cases leave here because the divisions below need distinct ends and non-zero
    // radii.
    if (std::hypot(p1.x - p0.x, p1.y - p0.y) < 1e-12) return;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (rx < 1e-12 || ry < 1e-12) {
        out.push_back(p1);
        return;
    }
    double phi = rotationDeg * std::numbers::pi / 180.0;
    double cosPhi = std::cos(phi), sinPhi = std::sin(phi);
    // Half the vector between the ends, turned into the ellipse's own axes; the centre is worked
    // out in that frame and rotated back afterwards.
    double dx = (p0.x - p1.x) / 2, dy = (p0.y - p1.y) / 2;
    double x1 = cosPhi * dx + sinPhi * dy, y1 = -sinPhi * dx + cosPhi * dy;
    double lambda = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry);
    // Above 1 the ellipse is too small to reach both ends and is enlarged until it just does.
    // Radii of 5 with ends 20 apart give lambda 100 / 25 = 4, so both radii double to 10.
    if (lambda > 1) {
        rx *= std::sqrt(lambda);
        ry *= std::sqrt(lambda);
    }
    double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
    double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
    // Rounding can push the quotient slightly below zero when the ellipse just fits, hence the max
    // before the root. The sign picks one of the two possible centres from the two flags.
    double coef = std::sqrt(std::max(0.0, num / den)) * (largeArc == sweep ? -1 : 1);
    double cx1 = coef * rx * y1 / ry, cy1 = -coef * ry * x1 / rx;
    double cx = cosPhi * cx1 - sinPhi * cy1 + (p0.x + p1.x) / 2;
    double cy = sinPhi * cx1 + cosPhi * cy1 + (p0.y + p1.y) / 2;
    auto angle = [](double ux, double uy, double vx, double vy) {
        return std::atan2(ux * vy - uy * vx, ux * vx + uy * vy);
    };
    double theta = angle(1, 0, (x1 - cx1) / rx, (y1 - cy1) / ry);
    double delta = angle((x1 - cx1) / rx, (y1 - cy1) / ry, (-x1 - cx1) / rx, (-y1 - cy1) / ry);
    // atan2 gives the shorter turn; a full circle is added or taken away when that runs against
    // the sweep flag. A turn of -90 degrees with sweep set becomes 270.
    if (!sweep && delta > 0) delta -= 2 * std::numbers::pi;
    if (sweep && delta < 0) delta += 2 * std::numbers::pi;
    double r = std::max(rx, ry);
    // A chord spanning this angle strays from a circle of radius r by the tolerance. For r = 10
    // and tol = 0.25 the step is about 0.448 radians, so a quarter turn takes 4 segments. The
    // larger radius covers the ellipse, and the lower limit of 1e-3 on the step bounds the number
    // of segments.
    double step = 2 * std::acos(std::max(-1.0, 1 - std::min(tol, r) / r));
    int segments = std::max(1, static_cast<int>(std::ceil(std::fabs(delta) / std::max(step, 1e-3))));
    for (int i = 1; i <= segments; ++i) {
        double t = theta + delta * i / segments;
        double ex = rx * std::cos(t), ey = ry * std::sin(t);
        // The last point is p1 itself rather than a computed value, so the ring ends exactly where
        // the next command starts.
        out.push_back(i == segments ? p1 : Point2{cosPhi * ex - sinPhi * ey + cx, sinPhi * ex + cosPhi * ey + cy});
    }
}

// Drops points that repeat their predecessor, then trailing points that repeat the first, which
// keeps rings open. The working ring is emptied in either case, and parseSvgPath relies on that to
// notice a new subpath.
void finishRing(std::vector<Ring>& rings, Ring& ring) {
    Ring clean;
    for (const Point2& p : ring) {
        if (clean.empty() || std::hypot(p.x - clean.back().x, p.y - clean.back().y) > 1e-9) clean.push_back(p);
    }
    while (clean.size() > 1 && std::hypot(clean.front().x - clean.back().x, clean.front().y - clean.back().y) <= 1e-9) {
        clean.pop_back();
    }
    if (clean.size() >= 3) rings.push_back(std::move(clean));
    ring.clear();
}

}  // namespace

std::vector<Ring> parseSvgPath(std::string_view d, double tolerance) {
    PathReader in(d);
    std::vector<Ring> rings;
    Ring ring;
    Point2 cur, start, lastControl;
    char previous = 0;
    char cmd = 0;
    while (!in.atEnd()) {
        // A number where a command could stand repeats the last command, so "L1 1 2 2" draws two
        // lines.
        if (!in.nextIsNumber()) {
            cmd = in.command();
        } else if (cmd == 0) {
            in.fail("path data must start with a command");
        } else if (cmd == 'M') {
            cmd = 'L';  // coordinates after a moveto are implicit linetos
        } else if (cmd == 'm') {
            cmd = 'l';
        } else if (cmd == 'Z' || cmd == 'z') {
            in.fail("numbers after closepath");
        }
        bool rel = std::islower(static_cast<unsigned char>(cmd));
        // x and y are read in separate statements to fix their order. cur stays unchanged until a
        // curve's points are all read, so relative control points and the end point count from the
        // same start.
        auto point = [&] {
            double x = in.number();
            double y = in.number();
            return rel ? Point2{cur.x + x, cur.y + y} : Point2{x, y};
        };
        char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(cmd)));
        // Drawing on after a closepath starts a new subpath at the closed one's start.
        if (ring.empty() && upper != 'M' && upper != 'Z') ring.push_back(cur);
        switch (upper) {
            case 'M':
                finishRing(rings, ring);
                // cur begins at 0,0, so a relative moveto at the very start acts like an absolute
                // one. A later one counts from the current point, which after a closepath is the
                // closed subpath's start.
                cur = start = point();
                ring.push_back(cur);
                break;
            case 'L':
                cur = point();
                ring.push_back(cur);
                break;
            case 'H': {
                double x = in.number();
                cur.x = rel ? cur.x + x : x;
                ring.push_back(cur);
                break;
            }
            case 'V': {
                double y = in.number();
                cur.y = rel ? cur.y + y : y;
                ring.push_back(cur);
                break;
            }
            case 'C': {
                Point2 c1 = point(), c2 = point(), end = point();
                flattenCubic(ring, cur, c1, c2, end, tolerance, 0);
                lastControl = c2;
                cur = end;
                break;
            }
            case 'S': {
                char p = static_cast<char>(std::toupper(static_cast<unsigned char>(previous)));
                // After another cubic, the first control point mirrors the previous one through
                // the current point: 8 mirrored at 10 gives 12. After other commands it is the
                // current point itself.
                Point2 c1 = (p == 'C' || p == 'S') ? Point2{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y} : cur;
                Point2 c2 = point(), end = point();
                flattenCubic(ring, cur, c1, c2, end, tolerance, 0);
                lastControl = c2;
                cur = end;
                break;
            }
            case 'Q': {
                Point2 c = point(), end = point();
                flattenQuadratic(ring, cur, c, end, tolerance);
                lastControl = c;
                cur = end;
                break;
            }
            case 'T': {
                char p = static_cast<char>(std::toupper(static_cast<unsigned char>(previous)));
                // Only a preceding Q or T has a control point to mirror. The mirrored point is
                // stored as lastControl in turn, so a run of T commands continues smoothly.
                Point2 c = (p == 'Q' || p == 'T') ? Point2{2 * cur.x - lastControl.x, 2 * cur.y - lastControl.y} : cur;
                Point2 end = point();
                flattenQuadratic(ring, cur, c, end, tolerance);
                lastControl = c;
                cur = end;
                break;
            }
            case 'A': {
                double rx = in.number(), ry = in.number(), rotation = in.number();
                bool large = in.flag(), sweep = in.flag();
                Point2 end = point();
                flattenArc(ring, cur, rx, ry, rotation, large, sweep, end, tolerance);
                cur = end;
                break;
            }
            case 'Z':
                finishRing(rings, ring);
                cur = start;
                break;
            default:
                in.fail("unknown path command");
        }
        previous = cmd;
    }
    // A last subpath without a closepath is stored too and counts as closed.
    finishRing(rings, ring);
    return rings;
}

}  // namespace vorn::tools
