/*
 * Keeps geometry in memory and uploads it late: replacing the data only marks it dirty, and asking
 * for the GPU id creates or refreshes the backend's copy, with the id tied to the renderer
 * generation that issued it.
 */
#include "engine/render/mesh.h"

#include "engine/core/log.h"
#include "engine/render/renderer.h"

namespace engine {

std::shared_ptr<Mesh> Mesh::create(MeshData data) {
    if (!data.isValid()) {
        Log::warning("Mesh: data with mismatched attributes or indices out of range; drawing nothing");
        data = MeshData{};
    }
    return std::shared_ptr<Mesh>(new Mesh(std::move(data)));
}

Mesh::~Mesh() {
    // An id from another generation is left alone, since the current backend may know that number
    // as a different mesh.
    if (id_ != 0 && generation_ == Renderer::generation()) Renderer::backend().destroyMesh(id_);
}

void Mesh::setData(MeshData data) {
    if (!data.isValid()) {
        Log::warning("Mesh: rejected data with mismatched attributes or indices out of range");
        return;
    }
    data_ = std::move(data);
    bounds_ = Bounds::fromPoints(data_.positions);
    dirty_ = true;
}

GpuId Mesh::gpuId() {
    RenderBackend& backend = Renderer::backend();
    if (generation_ != Renderer::generation() || id_ == 0) {
        id_ = backend.createMesh(data_);
        generation_ = Renderer::generation();
        // The create call was given the current data, so a pending change needs no second upload.
        dirty_ = false;
    } else if (dirty_) {
        backend.updateMesh(id_, data_);
        dirty_ = false;
    }
    return id_;
}

}  // namespace engine
