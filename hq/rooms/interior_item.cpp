/*
 * Makes the buttons of the furniture menu: one per item, and one per category, which the garage
 * menu uses too. A click on an owned or unbuyable item toggles it in the active room through HQ;
 * any other item first goes through the buy dialog, with a preview in the room. The menu supplies
 * the selected category, which decides whether an item shares its slot or replaces what was there.
 * Each item button keeps its selection in state_, which is first read from the room's stored
 * furniture.
 */
#include "hq/rooms/interior_item.h"

#include "campaign/text_fit.h"
#include "core/analytics_utils.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "hq/building/hq.h"
#include "hq/building/room_hq.h"
#include "hq/garage/garage_menu.h"
#include "hq/rooms/interior_catalogue.h"
#include "hq/rooms/interior_menu.h"
#include "party/resource_pictures.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/stocks.h"
#include "ui/buy_dialog.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {
namespace {

using engine::GameObject;
using engine::UiFactory;

// The item's picture: its own thumbnail, else its texture's (or the texture itself), else
// its template's.
std::string thumbPath(const JsonNode& item, const JsonNode& category) {
    if (item.HasField("thumb")) return item["thumb"].str();
    // In a category with "thumbs" set, a texture "walls/a" gives "walls/a_thumb"; without it the
    // texture itself serves as the picture.
    if (item.HasField("texture")) return item["texture"].str() + (category["thumbs"].b() ? "_thumb" : "");
    return item["prefab"].str() + "_thumb";
}

AnalyticsUtils* analytics() { return VornRules::analytics; }

}  // namespace

InteriorItem* InteriorItem::create(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "InteriorItem", engine::Color::white(), Theme::roundedRect());
    UiFactory::rect(*root).setSizeDelta({kSize, kSize});
    auto* item = root->addComponent<InteriorItem>();
    item->selfImage = root->getComponent<engine::Image>();
    GameObject* inside = UiFactory::image(*root, "insideImage", engine::Color::white());
    auto& rect = UiFactory::rect(*inside);
    // The picture starts 50 above the bottom edge, clear of the price strip, which covers 4 to 48.
    rect.setOffsetMin({14, 50});
    rect.setOffsetMax({-14, -14});
    item->insideImage = inside->getComponent<engine::Image>();
    item->insideImage->raycastTarget = false;

    GameObject* price = UiFactory::node(*root, "priceArea");
    UiFactory::rect(*price).place({0.5f, 0}, {kSize - 20, 44}, {0, 4}, {0.5f, 0});
    item->priceArea = price;
    item->priceText = WalletLayout::text(*price, "priceText", "", Theme::FontSize::body, {-20, 0}, {110, 44});
    // Both coins are built at the same place; init() shows the one that matches the item's
    // currency.
    for (auto [name, colour] : {std::pair{"goldIcon", Theme::gold}, std::pair{"budgetIcon", Theme::budget}}) {
        engine::Image* coin = WalletLayout::icon(*price, name, {52, 0}, {36, 36}, colour);
        coin->sprite = Theme::circle();
        (std::string_view(name) == "goldIcon" ? item->goldIcon : item->budgetIcon) = &coin->gameObject();
    }
    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &InteriorItem::onClick));
    return item;
}

// The category is taken from the menu's current selection, so the menu must have switched category
// before it fills its items.
void InteriorItem::init(InteriorMenu* menu, int index, const JsonNode& item) {
    owner = engine::Handle<InteriorMenu>(menu);
    id = index;
    json = item;
    gameObject().setName("InteriorItem_" + item["var"].str());
    const JsonNode category = menu->selectedCategory();
    insideImage->sprite = ResourcePictures::sprite(thumbPath(item, category));
    // Without a picture the item's colour tells it apart.
    if (!insideImage->sprite && item.HasField("color")) insideImage->setColor(item["color"].color());
    const bool gold = Stocks::isGold(item);
    goldIcon->setActive(gold);
    budgetIcon->setActive(!gold);
    priceText->setText(std::to_string(item["price"].i()));
    // An item that cannot be bought is treated like an owned one: no price is shown, and a click
    // places it directly.
    showOwned(Permanent::isOwned(item) || !Stocks::isBuyable(item));
    RoomHq* room = menu->room();
    // Without a room the slot is an empty node, which holds nothing, so the button starts
    // unselected.
    const JsonNode slot = room ? room->stateJson["interiors"][category["slot"].str()] : JsonNode();
    setState(InteriorCatalogue::holds(slot, item["var"].str()));
}

void InteriorItem::showOwned(bool owned) {
    priceArea->setActive(!owned);
    // Without its price the picture fills the button, inside a padding of 10.
    auto& rect = UiFactory::rect(insideImage->gameObject());
    rect.setOffsetMin(owned ? engine::Vector2{10, 10} : engine::Vector2{14, 50});
    rect.setOffsetMax(owned ? engine::Vector2{-10, -10} : engine::Vector2{-14, -14});
}

// Changes the button alone, its remembered state and its colour; the room's furniture is changed
// in toggleState().
void InteriorItem::setState(bool value) {
    state_ = value;
    if (selfImage) selfImage->setColor(value ? Theme::ok : engine::Color::white());
}

void InteriorItem::onClick() {
    // Past this check owner and its room are known to exist, and askToBuy() relies on that.
    if (!owner || !owner->room()) return;
    owner->showInfo(json);
    if (Permanent::isOwned(json) || !Stocks::isBuyable(json)) {
        BuyDialogBlocker::executeClickAction();
        toggleState(true);
        return;
    }
    askToBuy();
}

// Offers the item for sale with two callbacks, one that shows it in the room and one that takes
// the answer. Category and item are copied because the menu's selection may change before they
// run; button and room are held by handles because either may be gone by then.
void InteriorItem::askToBuy() {
    engine::Handle<InteriorItem> self(this);
    engine::Handle<RoomHq> room(owner->room());
    const JsonNode category = owner->selectedCategory();
    const JsonNode item = json;
    BuyDialog::ask(
        false, "ARE_YOU_SURE_TO_BUY_INTERIOR",
        [room, category, item] {
            if (!room) return;
            JsonNode preview = JsonNode::object();
            preview.add("slot", JsonNode(category["slot"].str()));
            // The preview gets its own copy of the item, so that changes to it cannot reach the
            // catalogue.
            preview.add("item", item.deepCopy());
            room->previewInterior = preview;
            room->refreshInterior(false);
        },
        [self, room, item](bool result) {
            // The order matters: the funds are checked before anything is spent, and the item
            // becomes owned only after the spending succeeded. A player who agrees but lacks the
            // money ends up in the same branch as one who declines.
            if (result && Stocks::hasEnough(item) && Stocks::spendPrice(item)) {
                Permanent::addOwned(item, true);
                if (auto* a = analytics()) a->logContentEvent("content_interior_buy", item["var"].str(), item["price"].i());
                // The purchase is already recorded here; the button is needed only for showing it
                // and placing the item.
                if (InteriorItem* button = self.get()) {
                    button->showOwned(true);
                    button->toggleState(true);
                }
                return;
            }
            if (auto* a = analytics()) a->logContentEvent("content_interior_click", item["var"].str(), item["price"].i());
            // Without a purchase the room is redrawn in the same way as after a change to its
            // stored furniture.
            if (RoomHq* r = room.get()) r->refreshInterior(true);
        });
}

// Puts an unselected item into the room, or takes a selected one out. The document is changed
// through HQ, which also redraws and saves, and the button follows.
void InteriorItem::toggleState(bool unselectAllOther) {
    HQ* hq = HQ::instance.get();
    InteriorMenu* menu = owner.get();
    if (!hq || !menu) return;
    const JsonNode category = menu->selectedCategory();
    const bool multiple = InteriorCatalogue::isMultiple(category);
    if (state_) {
        if (multiple) {
            // A removal that is refused, as for the last founder's portrait, returns false and
            // leaves the button selected.
            setState(!hq->removeItemFromRoomHq(category["slot"].str(), json));
        } else if (category["canEmpty"].b()) {
            hq->removeItemFromRoomHq(category["slot"].str(), json);
            setState(false);
        }
        return;
    }
    hq->addItemToRoomHq(category, json);
    // The new item has replaced the old one in a single slot, so the other buttons are cleared. In
    // a multiple slot they keep their state, since their items are still there.
    if (!multiple && unselectAllOther) menu->unselectAllItemsBut(this);
    setState(true);
}

InteriorCategoryItem* InteriorCategoryItem::create(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "InteriorCategoryItem", Theme::tabUnselected, Theme::roundedRect());
    UiFactory::rect(*root).setSizeDelta({220, 64});
    auto* item = root->addComponent<InteriorCategoryItem>();
    item->selfImage = root->getComponent<engine::Image>();
    GameObject* title = UiFactory::text(*root, "titleText", "", Theme::FontSize::body, Theme::lightText);
    auto& rect = UiFactory::rect(*title);
    rect.setOffsetMin({10, 4});
    rect.setOffsetMax({-10, -4});
    item->titleText = title->getComponent<engine::Text>();
    item->titleText->font = Theme::boldFont();
    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &InteriorCategoryItem::onClick));
    return item;
}

// This init() and the garage's one each fill a different owner handle, and the other stays empty;
// onClick() tests both and calls the menu that is set.
void InteriorCategoryItem::init(InteriorMenu* menu, const std::string& categoryId, const JsonNode& category) {
    owner = engine::Handle<InteriorMenu>(menu);
    id = categoryId;
    json = category;
    gameObject().setName("InteriorCategoryItem_" + categoryId);
    setFittedText(*titleText, Lang::text(category["title"].str()), Theme::FontSize::body);
}

void InteriorCategoryItem::init(GarageMenu* menu, const std::string& categoryId, const JsonNode& category) {
    ownerGarage = engine::Handle<GarageMenu>(menu);
    id = categoryId;
    json = category;
    gameObject().setName("InteriorCategoryItem_" + categoryId);
    setFittedText(*titleText, Lang::text(category["title"].str()), Theme::FontSize::body);
}

void InteriorCategoryItem::setState(bool selected) {
    if (selfImage) selfImage->setColor(selected ? Theme::tabSelected : Theme::tabUnselected);
}

void InteriorCategoryItem::onClick() {
    if (InteriorMenu* menu = owner.get()) menu->refreshCategory(id);
    if (GarageMenu* garage = ownerGarage.get()) garage->selectCategory(id);
}

}  // namespace vorn
