/*
 * Keeps a weak reference to each built mesh under its key, so models share a mesh while one of
 * them holds it and the cache alone keeps none alive.
 */
#include "models/shared_meshes.h"

#include <map>

namespace models {
namespace {

std::map<std::string, std::weak_ptr<engine::Mesh>>& cache() {
    static std::map<std::string, std::weak_ptr<engine::Mesh>> meshes;
    return meshes;
}

}  // namespace

std::shared_ptr<engine::Mesh> SharedMeshes::get(const std::string& key, const std::function<engine::MeshData()>& build) {
    // The first request for a key adds an empty slot, which locks to null just as an expired one
    // does.
    std::weak_ptr<engine::Mesh>& slot = cache()[key];
    if (auto alive = slot.lock()) return alive;
    auto mesh = engine::Mesh::create(build());
    slot = mesh;
    return mesh;
}

std::shared_ptr<engine::Mesh> SharedMeshes::getClosed(const std::string& key, const std::function<engine::MeshData()>& build) {
    auto mesh = get(key, build);
    // The flag goes on the shared mesh itself, so it also holds for users who got the same key
    // through get.
    mesh->setClosed(true);
    return mesh;
}

int SharedMeshes::aliveCount() {
    int alive = 0;
    for (const auto& [key, mesh] : cache()) alive += mesh.expired() ? 0 : 1;
    return alive;
}

}  // namespace models
