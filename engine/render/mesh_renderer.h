#pragma once
// Draws a mesh with a material at its object's transform, for every camera whose culling
// mask holds the object's layer.
#include <memory>

#include "engine/core/component.h"
#include "engine/core/tween_targets.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshRenderer : public Component, public ColorTarget {
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, Material material) : mesh(std::move(mesh)), material(std::move(material)) {}
    MeshRenderer(const MeshRenderer&) = default;

    std::shared_ptr<Mesh> mesh;
    Material material;

    Color color() const override { return material.color; }
    void setColor(Color color) override { material.color = color; }
};

}  // namespace engine
