/*
 * Assembles dialog parts from UiFactory and Theme pieces and hands back the object or component
 * that the caller goes on to use. The element helpers share one convention: anchor at the parent's
 * centre, then box as the size and position as the offset from that centre. The counter is the
 * exception, pinned to a corner and wired while inactive. Nothing is kept here between calls; the
 * created nodes live in the scene tree.
 */
#include "ui/wallet_layout.h"

#include "engine/ui/button.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "ui/money_counter.h"
#include "ui/panel_fit.h"

namespace vorn {

using engine::GameObject;
using engine::UiFactory;

// Returns the inner panel, not the root, so content added to the result sits on the panel rather
// than on the backdrop. Root itself gains an Image and a PanelFit, so call this once per root.
GameObject* WalletLayout::panel(GameObject& root, engine::Vector2 size) {
    UiFactory::rect(root).stretchToParent();
    root.addComponent<engine::Image>(Theme::backdrop);
    // These panels were drawn for a tall screen; on a wide one they shrink to stay whole.
    root.addComponent<PanelFit>(size);
    GameObject* inside = UiFactory::image(root, "insideBgr", Theme::panel, Theme::roundedRect());
    // The same size went to PanelFit above; keep the two equal.
    UiFactory::rect(*inside).place({0.5f, 0.5f}, size);
    return inside;
}

engine::Text* WalletLayout::text(GameObject& parent, const char* name, std::string_view content, float size,
                                 engine::Vector2 position, engine::Vector2 box, engine::Color color) {
    GameObject* object = UiFactory::text(parent, name, content, size, color);
    UiFactory::rect(*object).place({0.5f, 0.5f}, box, position);
    return object->getComponent<engine::Text>();
}

GameObject* WalletLayout::button(GameObject& parent, const char* name, std::string_view labelKey,
                                 engine::Vector2 position, engine::Vector2 box, engine::Color color,
                                 std::function<void()> onClick) {
    // The box is used twice, for the button style here and for the rect below, so both agree on
    // the size.
    GameObject* object = Theme::button(parent, name, labelKey, Theme::panelButton(color, box));
    UiFactory::rect(*object).place({0.5f, 0.5f}, box, position);
    object->getComponent<engine::Button>()->addListener(std::move(onClick));
    return object;
}

GameObject* WalletLayout::list(GameObject& parent, const char* name, engine::Vector2 position, engine::Vector2 box,
                               float spacing) {
    GameObject* object = UiFactory::node(parent, name);
    UiFactory::rect(*object).place({0.5f, 0.5f}, box, position);
    auto* layout = object->addComponent<engine::VerticalLayoutGroup>();
    layout->spacing = spacing;
    // Rows are centred across and start at the top edge, so a short list leaves its gap at the
    // bottom.
    layout->childAlignment = {0.5f, 1.0f};
    return object;
}

engine::Image* WalletLayout::icon(GameObject& parent, const char* name, engine::Vector2 position, engine::Vector2 box,
                                  engine::Color color) {
    GameObject* object = UiFactory::image(parent, name, color);
    UiFactory::rect(*object).place({0.5f, 0.5f}, box, position);
    return object->getComponent<engine::Image>();
}

MoneyCounter* WalletLayout::counter(GameObject& parent, bool goldVisible, bool budgetVisible) {
    GameObject* root = UiFactory::node(parent, "Stocks");
    constexpr float margin = Theme::Spacing::screenMargin;
    // Pinned by its top left corner, one margin in from both edges. The width of 560 holds two
    // areas of 260 with a gap of 560 - 2 * 260 = 40.
    UiFactory::rect(*root).place({0.0f, 1.0f}, {560, 90}, {margin, -margin}, {0.0f, 1.0f});
    // Built inactive so the counter wakes with its texts and flags in place.
    root->setActive(false);
    GameObject* goldArea = UiFactory::image(*root, "goldArea", Theme::gold, Theme::roundedRect());
    UiFactory::rect(*goldArea).place({0.0f, 0.5f}, {260, 80}, {0, 0}, {0.0f, 0.5f});
    engine::Text* gold = text(*goldArea, "goldText", "", Theme::FontSize::large, {0, 0}, {240, 70}, Theme::lightText);
    GameObject* budgetArea = UiFactory::image(*root, "budgetArea", Theme::budget, Theme::roundedRect());
    // Anchored to the right edge, mirroring the gold area on the left.
    UiFactory::rect(*budgetArea).place({1.0f, 0.5f}, {260, 80}, {0, 0}, {1.0f, 0.5f});
    engine::Text* budget = text(*budgetArea, "budgetText", "", Theme::FontSize::large, {0, 0}, {240, 70}, Theme::lightText);

    auto* stocks = root->addComponent<MoneyCounter>();
    stocks->goldText = gold;
    stocks->budgetText = budget;
    stocks->goldArea = goldArea;
    stocks->budgetArea = budgetArea;
    stocks->goldVisible = goldVisible;
    stocks->budgetVisible = budgetVisible;
    // Either half triggers the same handler. The listeners refer to the counter, which sits on the
    // parent of both areas.
    for (GameObject* area : {goldArea, budgetArea}) {
        area->addComponent<engine::Button>()->addListener(engine::bindMethod(*stocks, &MoneyCounter::onClick));
    }
    // Keep this last: every field above must be set before the counter wakes.
    root->setActive(true);
    return stocks;
}

}  // namespace vorn
