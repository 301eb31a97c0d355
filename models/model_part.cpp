/*
 * Creates the nodes and coloured parts of a model and recolours them later. The adders build on
 * one another: addGlowingPart calls addPart, which calls addNode, so a change to placement in
 * addNode reaches all three.
 */
#include "models/model_part.h"

namespace models {

using engine::GameObject;

GameObject* addNode(GameObject& parent, std::string name, engine::Vector3 at, engine::Vector3 eulerDegrees) {
    GameObject* node = GameObject::create(std::move(name), &parent);
    // Position and angles are relative to the parent, so a nested part moves with it.
    node->transform().setLocalPosition(at);
    node->transform().setLocalEulerAngles(eulerDegrees);
    return node;
}

engine::MeshRenderer* addPart(GameObject& parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                              engine::Color color, engine::Vector3 at, engine::Vector3 eulerDegrees) {
    GameObject* node = addNode(parent, std::move(name), at, eulerDegrees);
    engine::Material material;
    material.color = color;
    return node->addComponent<engine::MeshRenderer>(std::move(mesh), material);
}

engine::MeshRenderer* addGlowingPart(GameObject& parent, std::string name, std::shared_ptr<engine::Mesh> mesh,
                                     engine::Color color, engine::Vector3 at) {
    engine::MeshRenderer* part = addPart(parent, std::move(name), std::move(mesh), color, at);
    // Changed on the renderer's own material, after addPart has filled it in.
    part->material.lit = false;
    return part;
}

bool paintPart(GameObject& model, std::string_view path, engine::Color color) {
    GameObject* part = model.findChild(path);
    // A missing part and a node without a renderer both end in false.
    auto* renderer = part ? part->getComponent<engine::MeshRenderer>() : nullptr;
    if (!renderer) return false;
    renderer->material.color = color;
    return true;
}

}  // namespace models
