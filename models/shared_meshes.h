#pragma once
// Meshes built once and shared by every model that shows them, so a crowd of two hundred
// people draws from a handful of meshes. A mesh lives while some model holds it and is built
// again the next time one is asked for after that.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/mesh.h"
#include "engine/render/mesh_data.h"

namespace models {

class SharedMeshes {
public:
    // The mesh cached under `key`, built with `build` when none is alive.
    static std::shared_ptr<engine::Mesh> get(const std::string& key, const std::function<engine::MeshData()>& build);
    // The same for a mesh made of closed solids only (boxes, extruded outlines, cylinders with
    // their caps, spheres), so its back faces are skipped; never one with an open sheet.
    static std::shared_ptr<engine::Mesh> getClosed(const std::string& key, const std::function<engine::MeshData()>& build);
    // How many cached meshes are alive (for tests and tuning).
    static int aliveCount();
};

}  // namespace models
