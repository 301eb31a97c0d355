/*
 * Puts a small delete button on a framed picture and, when pressed, asks the headquarters to
 * remove that picture. The button is a child of the picture and keeps a handle to it, which the
 * press resolves again before using it.
 */
#include "hq/rooms/tablo_delete_button.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "hq/building/hq.h"
#include "hq/building/hq_shapes.h"
#include "hq/camera/pan_camera.h"
#include "hq/rooms/interior_object.h"
#include "ui/theme.h"

namespace vorn {

TabloDeleteButton* TabloDeleteButton::create(InteriorObject& picture) {
    engine::GameObject* button = engine::GameObject::create("tabloDeleteButton", &picture.gameObject());
    button->setLayer(PanCamera::kButtonLayer);
    // At the frame's top right corner, in front of it.
    const auto* box = picture.gameObject().getComponent<engine::BoxCollider>();
    // Without a box collider the frame counts as 1 by 1 around the origin, which puts the button
    // at (0.5, 0.5, -0.12).
    const engine::Vector3 size = box ? box->size() : engine::Vector3{1, 1, 0.1f};
    const engine::Vector3 centre = box ? box->center() : engine::Vector3{};
    button->transform().setLocalPosition(centre + engine::Vector3{size.x / 2, size.y / 2, -0.12f});
    hq::glowBlock(*button, "plate", {0.36f, 0.36f, 0.04f}, {0, 0, 0}, Theme::danger);
    hq::label(*button, "cross", "✖", 0.26f, {0, 0.0f, -0.04f}, engine::Color::white());
    // Slightly larger than the 0.36 plate, leaving 0.03 of touchable margin on each side.
    auto* collider = button->addComponent<engine::BoxCollider>(engine::Vector3{0.42f, 0.42f, 0.1f});
    collider->setTrigger(true);
    auto* component = button->addComponent<TabloDeleteButton>();
    component->owner = engine::Handle<InteriorObject>(&picture);
    button->setActive(HQ::instance && HQ::instance->menuType() == "interior");
    return component;
}

bool TabloDeleteButton::press() {
    InteriorObject* picture = owner.get();
    HQ* hq = HQ::instance.get();
    // A picture or headquarters that is already gone counts as nothing removed.
    if (!picture || !hq) return false;
    return hq->removeItemFromRoomHq(picture->slotName, picture->stateJson);
}

}  // namespace vorn
