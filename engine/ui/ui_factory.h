#pragma once
// Short ways to build UI trees in code (templates and screens are built this way).
//
//   auto* canvas = UiFactory::canvas("Canvas");
//   auto* panel = UiFactory::image(*canvas, "insideBgr", Color::white(), sprite);
//   UiFactory::rect(*panel).place({0.5f, 0.5f}, {900, 500});
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace engine {

class UiFactory {
public:
    // A root object with a Canvas (and its rect transform).
    static GameObject* canvas(std::string name, int sortingOrder = 0);
    // A child with a rect transform that fills its parent.
    static GameObject* node(GameObject& parent, std::string name);
    static GameObject* image(GameObject& parent, std::string name, Color color,
                             std::shared_ptr<Sprite> sprite = nullptr);
    static GameObject* text(GameObject& parent, std::string name, std::string_view content, float size,
                            Color color, TextAnchor alignment = TextAnchor::MiddleCenter);
    // An image with a Button and a centred label child named `labelName`.
    static GameObject* button(GameObject& parent, std::string name, std::string labelName, std::string_view label,
                              Color color, Color labelColor, std::shared_ptr<Sprite> sprite = nullptr);

    static RectTransform& rect(GameObject& object);
};

}  // namespace engine
