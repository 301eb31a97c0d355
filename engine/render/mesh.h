#pragma once
// Geometry shared by mesh renderers. Uploaded once, on first draw; uploaded again only
// after `setData`, so static meshes cost nothing per frame.
#include <memory>

#include "engine/render/bounds.h"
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
    // The box around the vertices, in the mesh's own space.
    const Bounds& bounds() const { return bounds_; }
    // Closed and wound counter-clockwise seen from outside (as the model builder makes it): its
    // back faces lie behind its front ones, so the renderer skips them.
    bool closed() const { return closed_; }
    void setClosed(bool closed) { closed_ = closed; }
    GpuId gpuId();

private:
    explicit Mesh(MeshData data) : data_(std::move(data)), bounds_(Bounds::fromPoints(data_.positions)) {}
    MeshData data_;
    Bounds bounds_;
    bool dirty_ = true;
    bool closed_ = false;
    GpuId id_ = 0;
    int generation_ = -1;
};

}  // namespace engine
