#pragma once
// The 81 provinces of "geometry/provinces" (content/geometry/provinces.json) as meshes for the
// relief: each province's top face and walls, flat-shaded, in the map's plane (x east, z
// north, y up), relative to the province's centre. Read once and kept for the run.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "engine/render/mesh_data.h"

namespace vorn {

struct ProvinceShape {
    std::string key;
    engine::Vector2 centre;  // map coordinates of the node
    engine::Vector2 label;   // map coordinates of the name label
    engine::MeshData mesh;
    // The top face, for the tap test.
    std::vector<engine::Vector3> colliderVertices;
    std::vector<std::uint32_t> colliderIndices;
};

struct ProvinceMap {
    float minX = 0, maxX = 0, minY = 0, maxY = 0;
    std::map<std::string, ProvinceShape> provinces;
    bool loaded() const { return !provinces.empty(); }
};

class ProvinceGeometry {
public:
    // The height of the relief's provinces.
    static constexpr float kHeight = 0.3f;
    // Empty, with one error line, when the text is missing or not the expected document.
    static const ProvinceMap& get();
    // Builds from a document's text (the tool's output); for tests and the content check.
    static ProvinceMap parse(const std::string& text);
};

}  // namespace vorn
