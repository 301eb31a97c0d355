/*
 * Turns a size, a position and a colour into scene objects for the headquarters. Both block
 * functions go through makeBlock and differ in whether the material is lit, while label builds a
 * text object with its own font and colour.
 */
#include "hq/building/hq_shapes.h"

#include "engine/render/primitives.h"
#include "engine/render/world_text.h"
#include "models/shared_meshes.h"
#include "ui/theme.h"

namespace vorn::hq {

namespace {

// The builder lambda is handed over with the key "hq.unitBox", so blocks share one mesh and differ
// by transform and material.
std::shared_ptr<engine::Mesh> unitBox() {
    return models::SharedMeshes::get("hq.unitBox", [] { return engine::Primitives::box({1, 1, 1}); });
}

engine::MeshRenderer* makeBlock(engine::GameObject& parent, std::string name, engine::Vector3 size, engine::Vector3 at,
                                engine::Color color, bool lit) {
    engine::GameObject* object = engine::GameObject::create(std::move(name), &parent);
    object->transform().setLocalPosition(at);
    // The mesh measures 1 x 1 x 1, so the scale is the size in units: {16, 2.2, 0.3} gives a board
    // 16 wide. A child placed under a block would be stretched by the same factors.
    object->transform().setLocalScale(size);
    engine::Material material;
    material.color = color;
    material.lit = lit;
    return object->addComponent<engine::MeshRenderer>(unitBox(), material);
}

}  // namespace

engine::MeshRenderer* block(engine::GameObject& parent, std::string name, engine::Vector3 size, engine::Vector3 at,
                            engine::Color color) {
    return makeBlock(parent, std::move(name), size, at, color, true);
}

engine::MeshRenderer* glowBlock(engine::GameObject& parent, std::string name, engine::Vector3 size, engine::Vector3 at,
                                engine::Color color) {
    return makeBlock(parent, std::move(name), size, at, color, false);
}

engine::GameObject* label(engine::GameObject& parent, std::string name, std::string_view text, float size,
                          engine::Vector3 at, engine::Color color, bool bold) {
    engine::GameObject* object = engine::GameObject::create(std::move(name), &parent);
    object->transform().setLocalPosition(at);
    auto* world = object->addComponent<engine::WorldText>();
    world->setText(text);
    world->setFontSize(size);
    world->setFont(bold ? Theme::boldFont() : Theme::font());
    world->setColor(color);
    return object;
}

}  // namespace vorn::hq
