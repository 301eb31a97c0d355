/*
 * Builds indexed triangles over three parallel vertex arrays and checks that the arrays agree in
 * length and the indices stay in range.
 */
#include "engine/render/mesh_data.h"

namespace engine {

std::uint32_t MeshData::addVertex(Vector3 position, Vector3 normal, Vector2 uv) {
    positions.push_back(position);
    normals.push_back(normal);
    uvs.push_back(uv);
    return static_cast<std::uint32_t>(positions.size() - 1);
}

void MeshData::addTriangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    indices.insert(indices.end(), {a, b, c});
}

void MeshData::recalculateNormals() {
    normals.assign(positions.size(), Vector3{});
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        const Vector3 a = positions[indices[i]], b = positions[indices[i + 1]], c = positions[indices[i + 2]];
        // The cross product is left unnormalized: its length is twice the triangle's area, so
        // larger faces weigh more in a shared vertex's normal. Indices are used unchecked here and
        // must already be in range.
        const Vector3 face = Vector3::cross(b - a, c - a);
        for (int k = 0; k < 3; ++k) normals[indices[i + k]] += face;
    }
    for (auto& n : normals) n = n.normalized();
}

bool MeshData::isValid() const {
    if (normals.size() != positions.size() || uvs.size() != positions.size()) return false;
    if (indices.size() % 3 != 0) return false;
    for (auto index : indices) {
        if (index >= positions.size()) return false;
    }
    return true;
}

}  // namespace engine
