#pragma once
// Triangle geometry as the renderer takes it: one normal and uv per vertex, indexed triangles.
#include <cstdint>
#include <vector>

#include "engine/core/vector.h"

namespace engine {

struct MeshData {
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<std::uint32_t> indices;

    // Appends a vertex and returns its index.
    std::uint32_t addVertex(Vector3 position, Vector3 normal, Vector2 uv);
    void addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c);
    // Normals from the faces, for data that came without them.
    void recalculateNormals();
    bool isValid() const;
};

}  // namespace engine
