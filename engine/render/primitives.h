#pragma once
// Built-in shapes, centred on the origin, y up, outward normals, counter-clockwise front faces.
#include <vector>

#include "engine/render/mesh_data.h"

namespace engine {

class Primitives {
public:
    static MeshData box(Vector3 size = Vector3::one());
    // Lies in the xz plane, facing up.
    static MeshData plane(float width = 1.0f, float depth = 1.0f);
    static MeshData sphere(float radius = 0.5f, int segments = 16, int rings = 12);
    static MeshData cylinder(float radius = 0.5f, float height = 2.0f, int segments = 20);
    // `height` is the full height, caps included.
    static MeshData capsule(float radius = 0.5f, float height = 2.0f, int segments = 16);
    // A simple polygon in the xy plane (either winding) extruded along z from 0 to `depth`.
    // Empty for fewer than three points.
    static MeshData extrudedPolygon(const std::vector<Vector2>& outline, float depth);
};

}  // namespace engine
