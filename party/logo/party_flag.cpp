/*
 * Builds a flag, chooses the picture on its cloth and recomputes the cloth's mesh on every update.
 * create() attaches the component to the model's flag and shapes the cloth once; set() then
 * records the source and puts its picture on the cloth. While the source is "custom", update()
 * keeps the cloth on one texture slot shared by all such flags.
 */
#include "party/logo/party_flag.h"

#include <cmath>

#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "models/flag.h"
#include "party/resource_pictures.h"

namespace vorn {

namespace {

constexpr int kColumns = 16;
constexpr int kRows = 6;

// Returned by reference so that a caller can replace the picture for every custom flag. Being a
// local static, the slot is made on first use, whatever the order of static initialisation.
std::shared_ptr<engine::Texture>& sharedTexture() {
    static std::shared_ptr<engine::Texture> texture;
    return texture;
}

}  // namespace

std::shared_ptr<engine::Texture>& PartyFlag::flagMaterialTexture() { return sharedTexture(); }

PartyFlag* PartyFlag::create(engine::GameObject* parent, float poleHeight) {
    models::FlagLook look;
    look.poleHeight = poleHeight;
    look.primary = engine::Color::white();
    engine::GameObject* flag = models::buildFlag(parent, look);
    auto* component = flag->addComponent<PartyFlag>();
    component->clothWidth = look.clothWidth;
    component->clothHeight = look.clothHeight;
    // Without this child the handle stays empty: wave() then returns early and set() only records
    // the source.
    if (engine::GameObject* clothObject = flag->findChild("Cloth")) {
        // The stripe belongs to a plain flag; a party flag is its picture alone.
        if (engine::GameObject* stripe = clothObject->findChild("Stripe")) stripe->setActive(false);
        component->cloth = clothObject->getComponent<engine::MeshRenderer>();
    }
    // The cloth size has to be set before this call, since wave() scales the mesh by it.
    component->wave(0.0f);
    return component;
}

void PartyFlag::set(std::string_view source) {
    source_ = std::string(source);
    if (engine::MeshRenderer* renderer = cloth.get()) {
        renderer->material.color = engine::Color::white();
        renderer->material.texture = shownTexture();
    }
}

std::shared_ptr<engine::Texture> PartyFlag::shownTexture() const {
    if (source_ == "custom") return sharedTexture();
    if (source_.empty()) return nullptr;
    std::shared_ptr<engine::Sprite> sprite = ResourcePictures::sprite("party-flags/" + source_);
    return sprite ? sprite->texture : nullptr;
}

void PartyFlag::showSecondFlag(bool state) {
    if (engine::GameObject* second = secondFlag.get()) second->setActive(state);
}

void PartyFlag::update() {
    if (engine::MeshRenderer* renderer = cloth.get()) {
        // set() copied the pointer of that moment, so a texture put into the slot later is noticed
        // here by comparing pointers.
        if (source_ == "custom" && renderer->material.texture != sharedTexture()) renderer->material.texture = sharedTexture();
    }
    wave(engine::Time::time());
}

// A travelling wave along the cloth, none at the pole and growing toward the free edge, with
// the lower rows a little behind the upper ones.
void PartyFlag::wave(float time) {
    engine::MeshRenderer* renderer = cloth.get();
    if (!renderer) return;
    engine::MeshData data;
    for (int column = 0; column <= kColumns; ++column) {
        const float u = static_cast<float>(column) / kColumns;
        for (int row = 0; row <= kRows; ++row) {
            const float v = static_cast<float>(row) / kRows;
            // A crest moves toward the free edge at 4 / 5 = 0.8 cloth widths per unit of time.
            const float phase = u * 5.0f - time * 4.0f - v * 0.8f;
            // The factor u pins the pole edge at z = 0; with the default width of 1.5 the free
            // edge swings up to 0.195 either way.
            const float z = 0.13f * clothWidth * u * std::sin(phase);
            // The derivative of z by u, using the product rule on u * sin(phase). Dividing it by
            // the cloth width gives the slope along x for the normal; the slight change down the
            // rows is left out. A new phase or amplitude formula needs this line changed with it.
            const float slope = 0.13f * clothWidth * (std::sin(phase) + u * 5.0f * std::cos(phase));
            engine::Vector3 normal{slope / clothWidth, 0, -1};
            const float length = std::sqrt(normal.x * normal.x + 1.0f);
            normal = {normal.x / length, 0, -1.0f / length};
            data.addVertex({0.03f + u * clothWidth, -v * clothHeight - 0.04f * u * u, z}, normal, {u, v});
        }
    }
    for (int column = 0; column < kColumns; ++column) {
        for (int row = 0; row < kRows; ++row) {
            // Vertices were added column by column, 7 to a column, so b is the same row one column
            // on: column 2, row 3 gives a = 17 and b = 24.
            const auto a = static_cast<std::uint32_t>(column * (kRows + 1) + row);
            const auto b = a + (kRows + 1);
            data.addTriangle(a, b, a + 1);
            data.addTriangle(a + 1, b, b + 1);
        }
    }
    // The mesh is created and handed to the renderer once; later calls only replace its data.
    if (!mesh_) {
        mesh_ = engine::Mesh::create(std::move(data));
        renderer->mesh = mesh_;
    } else {
        mesh_->setData(std::move(data));
    }
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("PartyFlag", [] { sharedTexture().reset(); });
}  // namespace

}  // namespace vorn
