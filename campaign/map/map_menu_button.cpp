/*
 * Builds and fills two pieces of the map screen: the action button with its price, and a small
 * card with a title and a line of information. For both, create() lays out an empty node tree,
 * init() fills it from data, and onCloned() repoints the handles when the tree is copied. A button
 * keeps the entry it was filled with, and a click passes that entry to the live Map, which decides
 * what it does.
 */
#include "campaign/map/map_menu_button.h"

#include "campaign/map/map.h"
#include "campaign/text_fit.h"
#include "engine/core/clone_map.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "party/resource_pictures.h"
#include "state/lang.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

using engine::GameObject;
using engine::UiFactory;

MapMenuButton* MapMenuButton::create(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "MapMenuButton", Theme::primary, Theme::roundedRect());
    UiFactory::rect(*root).setSizeDelta({400, 104});
    auto* button = root->addComponent<MapMenuButton>();
    button->icon = WalletLayout::icon(*root, "icon", {-150, 0}, {76, 76}, engine::Color::white());
    // The icon lets presses through, so a tap on it still reaches the button beneath.
    button->icon->raycastTarget = false;
    button->titleText = WalletLayout::text(*root, "titleText", "", Theme::FontSize::body, {10, 0}, {220, 96},
                                           Theme::lightText);
    GameObject* price = UiFactory::node(*root, "priceArea");
    UiFactory::rect(*price).place({0.5f, 0.5f}, {90, 96}, {150, 0});
    button->priceArea = price;
    button->priceText = WalletLayout::text(*price, "priceText", "", Theme::FontSize::small, {0, 18}, {90, 40},
                                           Theme::lightText);
    button->goldIcon = &WalletLayout::icon(*price, "goldIcon", {0, -22}, {36, 36}, Theme::gold)->gameObject();
    button->budgetIcon = &WalletLayout::icon(*price, "budgetIcon", {0, -22}, {36, 36}, Theme::budget)->gameObject();
    // Both coins sit on the same spot under the price; init() leaves just one of them active.
    for (GameObject* coin : {button->goldIcon.get(), button->budgetIcon.get()}) {
        coin->getComponent<engine::Image>()->sprite = Theme::circle();
    }
    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*button, &MapMenuButton::onClick));
    return button;
}

// Must run before a click can mean anything, since onClick() sends the entry stored here. The
// object is named after its action, and MapBot finds the button by that name.
void MapMenuButton::init(const JsonNode& entry) {
    json = entry;
    gameObject().setName("MapMenuButton_" + (entry.HasField("action") ? entry["action"].str() : std::string("none")));
    // It is the presence of the field that counts, not its value: a price of 0 still shows the
    // price area, with "0".
    const bool priced = entry.HasField("price");
    if (engine::Text* title = titleText.get()) {
        // A priced title keeps the box from create(), 220 wide around x 10, so from -100 to 120.
        // The unpriced one is 300 wide around 50: the left edge stays at -100 and the right moves
        // to 200.
        if (priced) {
            setFittedText(*title, Lang::text(entry["title"].str()), Theme::FontSize::body);
        } else {
            // Without a price the title takes the price's room too.
            engine::UiFactory::rect(title->gameObject()).place({0.5f, 0.5f}, {300, 96}, {50, 0});
            setFittedText(*title, Lang::text(entry["title"].str()), Theme::FontSize::body);
        }
    }
    if (engine::Image* picture = icon.get()) {
        // An icon name without a picture leaves the present sprite in place.
        if (auto sprite = ResourcePictures::sprite(entry["icon"].str())) picture->sprite = sprite;
    }
    if (GameObject* area = priceArea.get()) area->setActive(priced);
    if (!priced) return;
    if (engine::Text* price = priceText.get()) price->setText(std::to_string(entry["price"].i()));
    // Any currency other than "gold" shows the budget coin.
    const bool gold = entry["currency"].str() == "gold";
    if (GameObject* coin = goldIcon.get()) coin->setActive(gold);
    if (GameObject* coin = budgetIcon.get()) coin->setActive(!gold);
}

void MapMenuButton::onClick() {
    if (Map* map = Map::instance.get()) map->runAction(json);
}

// The copied handles still point into the source tree; without this step, filling a clone would
// write to the original's texts and icons. The entry holds no handles and needs no mapping.
void MapMenuButton::onCloned(const engine::CloneMap& map) {
    titleText = map.map(titleText);
    icon = map.map(icon);
    priceArea = map.map(priceArea);
    priceText = map.map(priceText);
    goldIcon = map.map(goldIcon);
    budgetIcon = map.map(budgetIcon);
}

// The card is 300 wide and its texts 256, which leaves 22 on each side.
CityMapInfoItem* CityMapInfoItem::create(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "CityMapInfoItem", Theme::glass, Theme::roundedRect());
    UiFactory::rect(*root).setSizeDelta({300, 110});
    auto* item = root->addComponent<CityMapInfoItem>();
    // Clear of the card's rounded ends: a long title shrinks rather than touch them.
    item->titleText = WalletLayout::text(*root, "titleText", "", Theme::FontSize::small, {0, 20}, {256, 60});
    item->infoText = WalletLayout::text(*root, "infoText", "", Theme::FontSize::small, {0, -28}, {256, 40},
                                        Theme::mutedText);
    return item;
}

// Only the title is fitted to its box; the information line is set at its fixed size, so it has to
// be short.
void CityMapInfoItem::init(const std::string& title, const std::string& info) {
    if (engine::Text* text = titleText.get()) setFittedText(*text, title, Theme::FontSize::small);
    if (engine::Text* text = infoText.get()) text->setText(info);
}

// A handle added to this class has to be mapped here as well, or clones would share the source
// card's object.
void CityMapInfoItem::onCloned(const engine::CloneMap& map) {
    titleText = map.map(titleText);
    infoText = map.map(infoText);
}

}  // namespace vorn
