/*
 * Builds a track image under the given UI object, lays an inset fill and then a bold label inside
 * it, and returns pointers to all three so the caller can update them later.
 */
#include "ui/top_bar.h"

#include "engine/ui/ui_factory.h"
#include "ui/theme.h"

namespace vorn {

using engine::UiFactory;

TopBar makeTopBar(engine::GameObject& ui, engine::Color fillColour, const std::string& initialText) {
    engine::GameObject* bar = UiFactory::image(ui, "hudHealth", Theme::track, Theme::roundedRect());
    bar->getComponent<engine::Image>()->type = engine::ImageType::Sliced;
    UiFactory::rect(*bar).place({0.5f, 1}, {900, 72}, {0, -Theme::Spacing::screenMargin}, {0.5f, 1});
    engine::GameObject* fill = UiFactory::image(*bar, "fill", fillColour);
    auto* image = fill->getComponent<engine::Image>();
    image->type = engine::ImageType::Filled;
    // The fill and the label both opt out of raycasts, so neither catches pointer hits.
    image->raycastTarget = false;
    auto& fillRect = UiFactory::rect(*fill);
    // Opposite signs pull both corners inwards by 8, leaving a rim of the track visible.
    fillRect.setOffsetMin({8, 8});
    fillRect.setOffsetMax({-8, -8});
    engine::GameObject* label = UiFactory::text(*bar, "hudHealthText", initialText, Theme::FontSize::large, Theme::lightText);
    auto* text = label->getComponent<engine::Text>();
    text->font = Theme::boldFont();
    text->raycastTarget = false;
    return {bar, image, text};
}

}  // namespace vorn
