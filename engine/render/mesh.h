#pragma once
// Geometry shared by mesh renderers. Uploaded once, on first draw; uploaded again only
// after `setData`, so static meshes cost nothing per frame.
#include <memory>

#include "engine/render/mesh_data.h"
#include "engine/render/render_frame.h"

namespace engine {

class Mesh {
public:
    static std::shared_ptr<Mesh> create(MeshData data);
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const MeshData& data() const { return data_; }
    void setData(MeshData data);
    int triangleCount() const { return static_cast<int>(data_.indices.size() / 3); }
    GpuId gpuId();

private:
    explicit Mesh(MeshData data) : data_(std::move(data)) {}
    MeshData data_;
    bool dirty_ = true;
    GpuId id_ = 0;
    int generation_ = -1;
};

}  // namespace engine
