/*
 * Builds UI objects by layering: text and image start from node, which gives a child that fills
 * its parent, and button starts from image and adds a label through text. Each builder returns the
 * new object, so callers can place it afterwards through rect.
 */
#include "engine/ui/ui_factory.h"

namespace engine {

RectTransform& UiFactory::rect(GameObject& object) {
    auto* rt = object.getComponent<RectTransform>();
    // Reuses an existing transform, so asking twice for the same object never adds a second one.
    return rt ? *rt : *object.addComponent<RectTransform>();
}

GameObject* UiFactory::canvas(std::string name, int sortingOrder) {
    GameObject* root = GameObject::create(std::move(name));
    rect(*root);
    root->addComponent<Canvas>()->sortingOrder = sortingOrder;
    return root;
}

GameObject* UiFactory::node(GameObject& parent, std::string name) {
    GameObject* object = GameObject::create(std::move(name), &parent);
    rect(*object).stretchToParent();
    return object;
}

GameObject* UiFactory::image(GameObject& parent, std::string name, Color color, std::shared_ptr<Sprite> sprite) {
    GameObject* object = node(parent, std::move(name));
    auto* image = object->addComponent<Image>(color);
    if (sprite) {
        image->sprite = std::move(sprite);
        // A left or bottom border is what switches to slicing; a sprite with {8, 0, 0, 0} is
        // sliced, one without borders keeps the image's default type.
        if (image->sprite->border.x > 0 || image->sprite->border.y > 0) image->type = ImageType::Sliced;
    }
    return object;
}

GameObject* UiFactory::text(GameObject& parent, std::string name, std::string_view content, float size, Color color,
                            TextAnchor alignment) {
    GameObject* object = node(parent, std::move(name));
    auto* text = object->addComponent<Text>(content, size, color);
    text->alignment = alignment;
    return object;
}

GameObject* UiFactory::button(GameObject& parent, std::string name, std::string labelName, std::string_view label,
                              Color color, Color labelColor, std::shared_ptr<Sprite> sprite) {
    GameObject* object = image(parent, std::move(name), color, std::move(sprite));
    object->addComponent<Button>();
    // The label is a child that fills the button, and Text turns its own raycastTarget off.
    text(*object, std::move(labelName), label, 40.0f, labelColor);
    return object;
}

}  // namespace engine
