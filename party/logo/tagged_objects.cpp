/*
 * Applies one value, a picture name or a hex colour, to every object of a group. exec() picks the
 * action by type, and the helpers find out which drawing component each object has, so mesh
 * objects and interface objects can share a group.
 */
#include "party/logo/tagged_objects.h"

#include "engine/core/text_component.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/world_text.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "party/resource_pictures.h"
#include "ui/helpers.h"

namespace vorn {

namespace {

engine::Color colorOf(std::string_view hex) { return Helpers::HexToColor(hex).toColor(); }

void showPicture(engine::GameObject& object, std::string_view name) {
    std::shared_ptr<engine::Sprite> sprite = ResourcePictures::sprite(std::string(name));
    // The mesh is tried first, and an image on the same object is then left alone.
    if (auto* mesh = object.getComponent<engine::MeshRenderer>()) {
        // A missing picture leaves its layer out rather than drawing a blank square.
        mesh->material.texture = sprite ? sprite->texture : nullptr;
        // Also switches the layer back on when a later name does have a picture.
        mesh->setEnabled(sprite != nullptr);
    } else if (auto* image = object.getComponent<engine::Image>()) {
        image->sprite = sprite;
    }
}

// Only the first component found is coloured, in the order mesh, image, text, world text; an
// object with none of them is left as it is.
void tint(engine::GameObject& object, engine::Color color) {
    if (auto* mesh = object.getComponent<engine::MeshRenderer>()) {
        mesh->material.color = color;
    } else if (auto* image = object.getComponent<engine::Image>()) {
        image->setColor(color);
    } else if (auto* text = object.getComponent<engine::Text>()) {
        text->setColor(color);
    } else if (auto* worldText = object.getComponent<engine::WorldText>()) {
        worldText->setColor(color);
    }
}

}  // namespace

void TaggedObjects::exec(std::string_view type, std::string_view value) const {
    for (const auto& handle : objectItems) {
        engine::GameObject* object = handle.get();
        // Objects destroyed since the group was filled give a null handle and are skipped.
        if (!object) continue;
        if (type == "logo") {
            showPicture(*object, value);
        } else if (type == "color") {
            tint(*object, colorOf(value));
        }
    }
}

}  // namespace vorn
