/*
 * Builds a flag from a pole, a waving cloth and a stripe, then hands the colouring to paintFlag,
 * so a new flag and a repainted one follow the same rules. The meshes depend on sizes alone and
 * are fetched under keys made from them, while colours and pictures live in each part's material.
 * The part names set in buildFlag are the ones paintFlag looks up, so the two must change
 * together.
 */
#include "models/flag.h"

#include <cmath>
#include <numbers>
#include <string>

#include "engine/render/primitives.h"
#include "models/mesh_builder.h"
#include "models/model_part.h"
#include "models/palette.h"
#include "models/shared_meshes.h"

namespace models {

using engine::MeshData;
using engine::Vector3;

namespace {

constexpr float kPoleRadius = 0.03f;
constexpr int kColumns = 8;

// The cloth's sideways sway at a point, growing away from the pole.
float wave(float x, float width) {
    // The factor t keeps the edge at the pole still. For a width of 1.5 the sway is 0.035 halfway
    // along and -0.114 at the free end.
    const float t = x / width;
    return 0.08f * width * t * std::sin(t * 1.6f * std::numbers::pi_v<float>);
}

// A band of the waving sheet from `top` down to `bottom` (0 the cloth's top edge, 1 its
// bottom), pushed `lift` along z.
MeshData sheet(const FlagLook& look, float top, float bottom, float lift) {
    MeshData band;
    const float w = look.clothWidth, h = look.clothHeight;
    for (int c = 0; c <= kColumns; ++c) {
        const float u = static_cast<float>(c) / kColumns;
        // The cloth starts at the pole's surface, not its axis; `lift` shifts the whole band
        // without changing its wave, so a stripe follows the cloth.
        const float x = kPoleRadius + u * w, z = wave(u * w, w) + lift;
        band.addVertex({x, -top * h, z}, {0, 0, -1}, {u, top});
        band.addVertex({x, -bottom * h, z}, {0, 0, -1}, {u, bottom});
    }
    for (int c = 0; c < kColumns; ++c) {
        // Column c holds vertex 2c on top and 2c + 1 below, so each quad joins i and i + 1 to the
        // next column's i + 2 and i + 3.
        const auto i = static_cast<std::uint32_t>(c * 2);
        band.addTriangle(i, i + 2, i + 1);
        band.addTriangle(i + 1, i + 2, i + 3);
    }
    return band;
}

// Sizes are rounded to centimetres: the default look gives "flag.cloth:300:150x100". Looks that
// round alike get the same key, and any new size that shapes a mesh must join it.
std::string sizeKey(const char* what, const FlagLook& look) {
    return std::string(what) + ":" + std::to_string(std::lround(look.poleHeight * 100)) + ":" +
           std::to_string(std::lround(look.clothWidth * 100)) + "x" + std::to_string(std::lround(look.clothHeight * 100));
}

}  // namespace

engine::GameObject* buildFlag(engine::GameObject* parent, const FlagLook& look) {
    engine::GameObject* flag = engine::GameObject::create("Flag", parent);
    auto pole = SharedMeshes::get(sizeKey("flag.pole", look), [&] {
        return MeshBuilder().frustum(kPoleRadius, kPoleRadius * 0.8f, look.poleHeight, 6, {}).build();
    });
    auto finial = SharedMeshes::get("flag.finial", [] {
        return MeshBuilder().add(engine::Primitives::sphere(0.06f, 8, 6)).build();
    });
    engine::MeshRenderer* poleRenderer = addPart(*flag, "Pole", pole, palette::kChrome);
    // The ball's radius is 0.06, so its underside dips 2 cm below the pole's top.
    addPart(poleRenderer->gameObject(), "Finial", finial, palette::kGold, {0, look.poleHeight + 0.04f, 0});

    const Vector3 clothTop{0, look.poleHeight - 0.06f, 0};
    auto cloth = SharedMeshes::get(sizeKey("flag.cloth", look), [&] { return MeshBuilder().add(sheet(look, 0, 1, 0)).build(); });
    auto stripe = SharedMeshes::get(sizeKey("flag.stripe", look), [&] {
        // On both faces, so the band shows from either side of the one-sided cloth.
        return MeshBuilder().add(sheet(look, 0.36f, 0.64f, -0.006f)).add(sheet(look, 0.36f, 0.64f, 0.006f)).build();
    });
    engine::MeshRenderer* clothRenderer = addPart(*flag, "Cloth", cloth, look.primary, clothTop);
    addPart(clothRenderer->gameObject(), "Stripe", stripe, look.secondary);
    paintFlag(*flag, look);
    return flag;
}

// Only the look's colours and picture count here; its sizes are ignored. The cloth must carry a
// renderer, as addPart gives it.
void paintFlag(engine::GameObject& flag, const FlagLook& look) {
    engine::GameObject* cloth = flag.findChild("Cloth");
    if (!cloth) return;
    auto* renderer = cloth->getComponent<engine::MeshRenderer>();
    renderer->material.texture = look.texture;
    renderer->material.color = look.texture ? engine::Color::white() : look.primary;
    if (engine::GameObject* stripe = cloth->findChild("Stripe")) {
        stripe->setActive(!look.texture);
        // Painted even while hidden, so its colour is current.
        paintPart(*cloth, "Stripe", look.secondary);
    }
}

}  // namespace models
