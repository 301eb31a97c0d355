/*
 * Turns the JSON document of province outlines into render meshes and tap colliders. parse reads
 * the map's bounds and hands each province to shapeOf, which takes the ready-made triangles for
 * the top face and has addWalls raise the sides along outlines and holes. Positions are stored
 * relative to the province's centroid, so whoever places a shape has to add its centre back. A
 * province that cannot be used is left out with a warning while the others still load.
 */
#include "campaign/map/province_geometry.h"

#include <optional>

#include "base/json_node.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace vorn {
namespace {

using engine::Vector2;
using engine::Vector3;

Vector2 point(const JsonNode& pair) { return {pair[0].n(), pair[1].n()}; }

// The map's second coordinate becomes z, and y is left for the height: a point (12, 7) about the
// centre (10, 4) lands at (2, y, 3).
Vector3 at(Vector2 p, Vector2 centre, float y) { return {p.x - centre.x, y, p.y - centre.y}; }

// One wall quad per ring edge, its own four vertices so the shading stays flat.
void addWalls(engine::MeshData& mesh, const JsonNode& ring, Vector2 centre) {
    const int count = ring.count();
    for (int i = 0; i < count; ++i) {
        const Vector2 a = point(ring[i]);
        const Vector2 b = point(ring[(i + 1) % count]);
        const Vector2 edge = b - a;
        // The edge turned a quarter to its right: an edge along +x gets the normal (0, 0, -1).
        // That faces away from the land when an outline runs counterclockwise in map coordinates
        // and a hole runs the other way round.
        Vector3 normal{edge.y, 0.0f, -edge.x};
        const float length = normal.length();
        // The modulo above already closes the ring. One that repeats a point has an edge of no
        // length here, which would divide by zero below.
        if (length <= 0.0f) continue;
        normal = normal / length;
        const auto v0 = mesh.addVertex(at(a, centre, 0.0f), normal, {0, 0});
        const auto v1 = mesh.addVertex(at(b, centre, 0.0f), normal, {1, 0});
        const auto v2 = mesh.addVertex(at(b, centre, ProvinceGeometry::kHeight), normal, {1, 1});
        const auto v3 = mesh.addVertex(at(a, centre, ProvinceGeometry::kHeight), normal, {0, 1});
        mesh.addTriangle(v0, v1, v2);
        mesh.addTriangle(v0, v2, v3);
    }
}

std::optional<ProvinceShape> shapeOf(const std::string& key, const JsonNode& province) {
    const JsonNode vertices = province["vertices"];
    const JsonNode triangles = province["triangles"];
    if (vertices.count() < 3 || triangles.count() < 1) return std::nullopt;
    ProvinceShape shape;
    shape.key = key;
    shape.centre = point(province["centroid"]);
    shape.label = province.HasField("label") ? point(province["label"]) : shape.centre;
    for (const JsonNode& vertex : vertices) {
        const Vector3 p = at(point(vertex), shape.centre, ProvinceGeometry::kHeight);
        shape.mesh.addVertex(p, {0, 1, 0}, {p.x, p.z});
        shape.colliderVertices.push_back(p);
    }
    const auto limit = static_cast<std::uint32_t>(vertices.count());
    for (const JsonNode& triangle : triangles) {
        const auto a = static_cast<std::uint32_t>(triangle[0].i());
        const auto b = static_cast<std::uint32_t>(triangle[1].i());
        const auto c = static_cast<std::uint32_t>(triangle[2].i());
        // A negative index turns into a huge unsigned number in the casts above, so this one
        // comparison catches both ends. One bad triangle drops the whole province.
        if (a >= limit || b >= limit || c >= limit) return std::nullopt;
        shape.mesh.addTriangle(a, b, c);
        shape.colliderIndices.insert(shape.colliderIndices.end(), {a, b, c});
    }
    // The walls come after the top face because the document's triangle indices count from the
    // first top vertex.
    for (const JsonNode& polygon : province["polygons"]) {
        addWalls(shape.mesh, polygon["outline"], shape.centre);
        for (const JsonNode& hole : polygon["holes"]) addWalls(shape.mesh, hole, shape.centre);
    }
    return shape;
}

}  // namespace

ProvinceMap ProvinceGeometry::parse(const std::string& text) {
    ProvinceMap map;
    auto parsed = JsonNode::parse(text);
    if (!parsed) return map;
    const JsonNode document = *parsed.document;
    const JsonNode bounds = document["bounds"];
    map.minX = bounds["minX"].n();
    map.maxX = bounds["maxX"].n();
    map.minY = bounds["minY"].n();
    map.maxY = bounds["maxY"].n();
    const JsonNode provinces = document["provinces"];
    for (auto it = provinces.begin(); it != provinces.end(); ++it) {
        const std::string key(it.key());
        if (auto shape = shapeOf(key, *it)) {
            map.provinces.emplace(key, std::move(*shape));
        } else {
            engine::Log::warning("Map: the outline of " + key + " is unusable; skipped");
        }
    }
    return map;
}

const ProvinceMap& ProvinceGeometry::get() {
    // Built on the first call and kept even when it came out empty, so a failed load is reported
    // once and not tried again.
    static const ProvinceMap map = [] {
        auto text = engine::Resources::loadText("geometry/provinces");
        if (!text) {
            engine::Log::error("Map: no province geometry (geometry/provinces)");
            return ProvinceMap{};
        }
        ProvinceMap built = parse(*text);
        if (!built.loaded()) engine::Log::error("Map: the province geometry holds no usable province");
        return built;
    }();
    return map;
}

}  // namespace vorn
