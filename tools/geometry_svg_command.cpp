// vorn-tool geometry svg: province outlines from SVG path data to the map's mesh file.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/commands.h"
#include "tools/geometry_path.h"
#include "tools/geometry_triangulate.h"

namespace vorn::tools {
namespace {

using nlohmann::ordered_json;

// The tolerance applies before scaling: with the defaults, 0.25 SVG units come to 0.007 map units.
// An empty mapDocument means that provinces are keyed by their upper-cased names.
struct SvgOptions {
    std::string input;
    std::string output;
    std::string mapDocument;
    double scale = 0.028;
    double tolerance = 0.25;
};

// Keeps four decimals: 1.23456 becomes 1.2346.
double rounded(double v) { return std::round(v * 10000.0) / 10000.0; }

// Upper case by Turkish rules; circumflexed vowels lose their accent, as the
// province names are written without them in upper case.
std::string turkishUpper(const std::string& s) {
    // Consulted before the plain ASCII case, because toupper would turn "i" into "I" instead of
    // "İ". Multi-byte characters not listed here pass through unchanged, so "Iğdır" becomes
    // "IĞDIR".
    static const std::map<std::string, std::string> kLetters = {
        {"i", "İ"}, {"ı", "I"}, {"ç", "Ç"}, {"ğ", "Ğ"}, {"ö", "Ö"}, {"ş", "Ş"}, {"ü", "Ü"},
        {"â", "A"}, {"Â", "A"}, {"î", "İ"}, {"Î", "İ"}, {"û", "U"}, {"Û", "U"}};
    std::string out;
    for (size_t i = 0; i < s.size();) {
        // The lead byte tells how many bytes the character takes, so that it is looked up whole.
        size_t len = (static_cast<unsigned char>(s[i]) < 0x80) ? 1 : (static_cast<unsigned char>(s[i]) < 0xE0 ? 2 : 3);
        std::string ch = s.substr(i, len);
        auto it = kLetters.find(ch);
        if (it != kLetters.end()) {
            out += it->second;
        } else if (len == 1) {
            out += static_cast<char>(std::toupper(static_cast<unsigned char>(ch[0])));
        } else {
            out += ch;
        }
        i += len;
    }
    return out;
}

// Reports a failure itself, so callers just return. out is assigned only after a successful parse.
bool readJson(const std::string& path, ordered_json& out) {
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "vorn-tool geometry: cannot read %s\n", path.c_str());
        return false;
    }
    try {
        out = ordered_json::parse(in);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vorn-tool geometry: %s: %s\n", path.c_str(), e.what());
        return false;
    }
    return true;
}

ordered_json pointJson(Point2 p) { return ordered_json::array({rounded(p.x), rounded(p.y)}); }

ordered_json ringJson(const Ring& ring) {
    ordered_json out = ordered_json::array();
    for (const Point2& p : ring) out.push_back(pointJson(p));
    return out;
}

// The polygons are filled in once the rings are in map coordinates. plate starts at 0, which is
// what an error message shows if the plate itself could not be read.
struct Province {
    int plate = 0;
    std::string name;
    std::vector<Polygon> polygons;
};

// Joins the meshes of a province's polygons into one vertex and triangle list, and gathers area
// and centroid from the same triangles. The largest polygon is tracked along the way because the
// label is placed on it.
ordered_json provinceJson(const Province& province) {
    ordered_json polygons = ordered_json::array();
    ordered_json vertices = ordered_json::array();
    ordered_json triangles = ordered_json::array();
    double area = 0, cx = 0, cy = 0;
    // Starting below zero lets even a polygon of area 0 become the largest, so the index and
    // fallback centre do not depend on a positive area.
    double largestArea = -1;
    size_t largest = 0;
    Point2 largestTriangleCentre;
    double largestTriangle = -1;
    std::vector<Point2> centres;
    for (size_t pi = 0; pi < province.polygons.size(); ++pi) {
        const Polygon& polygon = province.polygons[pi];
        ordered_json holes = ordered_json::array();
        for (const Ring& hole : polygon.holes) holes.push_back(ringJson(hole));
        polygons.push_back({{"outline", ringJson(polygon.outer)}, {"holes", holes}});
        Mesh mesh = triangulate(polygon);
        // Must be taken before this polygon's vertices are appended. If the first polygon brought
        // 4 vertices, triangle 0, 1, 2 of the second is written as 4, 5, 6.
        auto base = static_cast<uint32_t>(vertices.size());
        for (const Point2& v : mesh.vertices) vertices.push_back(pointJson(v));
        double polygonArea = 0, px = 0, py = 0;
        for (const auto& t : mesh.triangles) {
            triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
            const Point2 &a = mesh.vertices[t[0]], &b = mesh.vertices[t[1]], &c = mesh.vertices[t[2]];
            // Signed area, positive when a, b, c run counter-clockwise with y pointing up: (0,0),
            // (4,0), (0,3) gives 4 * 3 / 2 = 6. It also weights the triangle's centre in the sums
            // for the centroid.
            double ta = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
            Point2 centre{(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
            polygonArea += ta;
            px += ta * centre.x;
            py += ta * centre.y;
        }
        if (polygonArea > largestArea) {
            largestArea = polygonArea;
            largest = pi;
            // Reset for each new largest polygon, so that the fallback point comes from that
            // polygon and not from an earlier one.
            largestTriangle = -1;
            for (const auto& t : mesh.triangles) {
                const Point2 &a = mesh.vertices[t[0]], &b = mesh.vertices[t[1]], &c = mesh.vertices[t[2]];
                double ta = ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
                if (ta > largestTriangle) {
                    largestTriangle = ta;
                    largestTriangleCentre = {(a.x + b.x + c.x) / 3, (a.y + b.y + c.y) / 3};
                }
            }
        }
        // One entry per polygon, also for an empty area, so that centres and polygons share their
        // index.
        centres.push_back({polygonArea > 0 ? px / polygonArea : 0, polygonArea > 0 ? py / polygonArea : 0});
        area += polygonArea;
        cx += px;
        cy += py;
    }
    // Averaged over the whole province, so with islands it may fall between them; the label is
    // therefore chosen separately.
    Point2 centroid{area > 0 ? cx / area : 0, area > 0 ? cy / area : 0};
    // The label sits on the main land mass, inside it even for crescent shapes.
    Point2 label = centres.empty() ? centroid : centres[largest];
    if (!province.polygons.empty()) {
        const Polygon& main = province.polygons[largest];
        // The centre counts as inside when it is in the outline and in none of the holes.
        // Otherwise the centre of the largest triangle is taken, since a triangle of the mesh
        // always contains its own centre.
        bool inside = pointInRing(label, main.outer);
        for (const Ring& hole : main.holes) inside = inside && !pointInRing(label, hole);
        if (!inside) label = largestTriangleCentre;
    }
    return {{"plate", province.plate},   {"name", province.name},
            {"area", rounded(area)},     {"centroid", pointJson(centroid)},
            {"label", pointJson(label)}, {"polygons", polygons},
            {"vertices", vertices},      {"triangles", triangles}};
}

// Works in two passes, because the origin is the middle of the box around all provinces and is
// known only once each path has been parsed. The output file is opened after the last province has
// been converted, so an earlier error leaves an existing file untouched.
int runSvg(const SvgOptions& options) {
    ordered_json input;
    if (!readJson(options.input, input)) return 1;
    if (!input.is_array()) {
        std::fprintf(stderr, "vorn-tool geometry: %s: expected a list of {plate, name, d}\n", options.input.c_str());
        return 1;
    }
    std::map<int, std::string> keyByPlate;
    if (!options.mapDocument.empty()) {
        ordered_json map;
        if (!readJson(options.mapDocument, map)) return 1;
        for (const auto& [key, city] : map["cities"].items()) {
            // Cities without a plate are skipped; a province that needs one of them is reported
            // further down.
            if (city.contains("plate")) keyByPlate[city["plate"].get<int>()] = key;
        }
    }
    // Map coordinates: centred on the outlines' bounding box, y pointing north.
    std::vector<std::pair<Province, std::vector<Ring>>> parsed;
    // The limits start inside out, so the first point replaces them all.
    double minX = std::numeric_limits<double>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const auto& entry : input) {
        Province province;
        // at() throws for a missing member, so absent fields, wrong types and malformed path data
        // end in the same message and stop the run.
        try {
            province.plate = entry.at("plate").get<int>();
            province.name = entry.at("name").get<std::string>();
            auto rings = parseSvgPath(entry.at("d").get<std::string>(), options.tolerance);
            for (const Ring& ring : rings) {
                for (const Point2& p : ring) {
                    minX = std::min(minX, p.x);
                    maxX = std::max(maxX, p.x);
                    minY = std::min(minY, p.y);
                    maxY = std::max(maxY, p.y);
                }
            }
            parsed.emplace_back(std::move(province), std::move(rings));
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vorn-tool geometry: %s: province %d: %s\n", options.input.c_str(), province.plate,
                         e.what());
            return 1;
        }
    }
    double originX = (minX + maxX) / 2, originY = (minY + maxY) / 2;
    ordered_json provinces = ordered_json::object();
    for (auto& [province, rings] : parsed) {
        for (Ring& ring : rings) {
            // SVG's y axis points down, so y is subtracted from the origin. With outlines from y 0
            // to 100 the origin is 50, and at scale 0.028 the top edge lands at +1.4.
            for (Point2& p : ring) p = {(p.x - originX) * options.scale, (originY - p.y) * options.scale};
        }
        // Comes after the flip, which reverses the winding of each ring, so the grouping sees the
        // rings in their final form.
        province.polygons = groupRings(std::move(rings));
        std::string key = keyByPlate.count(province.plate) ? keyByPlate[province.plate] : turkishUpper(province.name);
        // With a map document a plate must belong to one of its cities; the name is then no
        // substitute for the key.
        if (!options.mapDocument.empty() && !keyByPlate.count(province.plate)) {
            std::fprintf(stderr, "vorn-tool geometry: plate %d (%s) is not in %s\n", province.plate,
                         province.name.c_str(), options.mapDocument.c_str());
            return 1;
        }
        // A second entry with the same key replaces the first, so the count printed at the end is
        // that of distinct keys.
        provinces[key] = provinceJson(province);
    }
    // The flip swaps the vertical limits: the lower bound comes from the largest SVG y and the
    // upper one from the smallest.
    ordered_json out = {
        {"transform",
         {{"scale", options.scale}, {"originX", rounded(originX)}, {"originY", rounded(originY)}, {"flipY", true}}},
        {"bounds",
         {{"minX", rounded((minX - originX) * options.scale)},
          {"maxX", rounded((maxX - originX) * options.scale)},
          {"minY", rounded((originY - maxY) * options.scale)},
          {"maxY", rounded((originY - minY) * options.scale)}}},
        {"provinces", provinces}};
    std::ofstream file(options.output);
    file << out.dump() << "\n";
    // One check after writing also covers a file that could not be opened, as the stream stays in
    // its failed state.
    if (!file) {
        std::fprintf(stderr, "vorn-tool geometry: cannot write %s\n", options.output.c_str());
        return 1;
    }
    std::printf("%zu provinces written to %s\n", provinces.size(), options.output.c_str());
    return 0;
}

void printUsage() {
    std::fprintf(stderr,
                 "usage: vorn-tool geometry svg INPUT OUTPUT [--map MAP.json] [--scale S] [--tolerance T]\n"
                 "  INPUT: JSON list of {\"plate\", \"name\", \"d\"} (SVG path data per province)\n"
                 "  --map: key provinces by the plate numbers of the map document's cities\n"
                 "  --scale: map units per SVG unit (default 0.028)\n"
                 "  --tolerance: largest curve flattening error in SVG units (default 0.25)\n");
}

}  // namespace

// INPUT and OUTPUT are taken by position and must come before the options. A wrong call returns 2,
// a failed conversion 1.
int runGeometry(const std::vector<std::string>& args) {
    if (args.size() < 3 || args[0] != "svg") {
        printUsage();
        return 2;
    }
    SvgOptions options;
    options.input = args[1];
    options.output = args[2];
    for (size_t i = 3; i < args.size(); ++i) {
        // An option in last place has no value and ends in the usage text.
        bool hasValue = i + 1 < args.size();
        try {
            if (args[i] == "--map" && hasValue) {
                options.mapDocument = args[++i];
            } else if (args[i] == "--scale" && hasValue) {
                options.scale = std::stod(args[++i]);
            } else if (args[i] == "--tolerance" && hasValue) {
                options.tolerance = std::stod(args[++i]);
            } else {
                printUsage();
                return 2;
            }
        } catch (const std::exception&) {
            // i was already moved on to the value when stod threw, so the option's name is one
            // place back.
            std::fprintf(stderr, "vorn-tool geometry: %s needs a number\n", args[i - 1].c_str());
            return 2;
        }
    }
    // A scale of zero would collapse the map to a point and a negative one would mirror it.
    if (options.scale <= 0 || options.tolerance <= 0) {
        std::fprintf(stderr, "vorn-tool geometry: --scale and --tolerance must be positive\n");
        return 2;
    }
    return runSvg(options);
}

}  // namespace vorn::tools
