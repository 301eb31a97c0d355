/*
 * Builds a tappable line for one party, shows its price when it has one, and offers the payment as
 * a separate step. `create` makes the widgets, `init` fills them and picks the priced or the free
 * layout, and `setState` paints the selection. A tap changes the flag and hands the line's id to
 * the screen, without taking money; `charge` does that and works on the party's JSON alone, with
 * no line needed.
 */
#include "party/menu/real_party_item.h"

#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "party/logo/party_flag.h"
#include "party/menu/real_items_owner.h"
#include "party/resource_pictures.h"
#include "state/stocks.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {
constexpr engine::Vector2 kSize{220, 260};
constexpr engine::Vector2 kLogo{180, 180};
}  // namespace

RealPartyItem* RealPartyItem::create(engine::GameObject& parent) {
    engine::GameObject* root = engine::UiFactory::image(parent, "RealPartyItem", Theme::glass, Theme::roundedRect());
    engine::UiFactory::rect(*root).place({0.5f, 0.5f}, kSize);
    auto* item = root->addComponent<RealPartyItem>();
    item->selfImage = root->getComponent<engine::Image>();
    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &RealPartyItem::onClick));
    item->insideImage = WalletLayout::icon(*root, "insideImage", {0, 30}, kLogo, engine::Color::white());
    engine::GameObject* area = engine::UiFactory::node(*root, "priceArea");
    engine::UiFactory::rect(*area).place({0.5f, 0.0f}, {200, 56}, {0, 8}, {0.5f, 0.0f});
    item->priceArea = area;
    // Both currency icons sit on the same spot, so `init` has to switch one on and the other off.
    item->goldIcon = WalletLayout::icon(*area, "goldIcon", {-60, 0}, {44, 44}, Theme::gold);
    item->goldIcon->sprite = Theme::circle();
    item->budgetIcon = WalletLayout::icon(*area, "budgetIcon", {-60, 0}, {44, 44}, Theme::budget);
    item->budgetIcon->sprite = Theme::roundedRect();
    item->priceText = WalletLayout::text(*area, "priceText", "", Theme::FontSize::large, {20, 0}, {120, 56});
    item->priceText->font = Theme::boldFont();
    engine::Image* mark = WalletLayout::icon(*root, "selectedIcon", {80, 100}, {48, 48}, Theme::ok);
    mark->sprite = Theme::circle();
    item->selectedIcon = &mark->gameObject();
    return item;
}

// A true "o" wins over a price: a party with both counts as free, like one that has no "price"
// field.
bool RealPartyItem::showsPrice(const JsonNode& party) { return party.HasField("price") && !party.isTrue("o"); }

bool RealPartyItem::charge(const JsonNode& party) {
    // A party without a shown price is accepted before the wallet is touched. The balance is
    // tested ahead of the spending, and a failed payment also returns false.
    if (!showsPrice(party)) return true;
    if (!Stocks::hasEnough(party)) return false;
    return Stocks::spendPrice(party);
}

RealPartyItem* RealPartyItem::init(engine::Component* _owner, int _id, const JsonNode& _json) {
    owner = _owner ? _owner->handle() : engine::Handle<engine::Component>{};
    id = _id;
    json = _json;
    if (engine::Image* image = insideImage.get()) image->sprite = ResourcePictures::sprite("party-icons/" + json["icon"].str());
    const bool priced = showsPrice(json);
    if (engine::GameObject* area = priceArea.get()) area->setActive(priced);
    if (priced) {
        // One flag drives both icons, so a price that is not in gold is shown as budget.
        const bool gold = Stocks::isGold(json);
        if (goldIcon) goldIcon->gameObject().setActive(gold);
        if (budgetIcon) budgetIcon->gameObject().setActive(!gold);
        if (priceText) priceText->setText(std::to_string(json["price"].i()));
    } else if (engine::Image* image = insideImage.get()) {
        // Without a price the logo fills the line, inside the padding.
        auto& rect = engine::UiFactory::rect(image->gameObject());
        // The anchors stretch the logo over the whole line and the offsets pull it in by 10 on
        // each side. At the created size of 220 by 260 that gives 200 by 240 in place of the fixed
        // 180 by 180.
        rect.setAnchors({0, 0}, {1, 1});
        rect.setOffsetMin({kFreePadding, kFreePadding});
        rect.setOffsetMax({-kFreePadding, -kFreePadding});
    }
    // A freshly filled line starts unselected, whatever it showed before.
    setState(false);
    return this;
}

void RealPartyItem::setState(bool _state) {
    if (engine::GameObject* mark = selectedIcon.get()) mark->setActive(_state);
    if (engine::Image* image = selfImage.get()) image->setColor(_state ? Theme::highlight : Theme::glass);
}

void RealPartyItem::onClick() {
    auto* screen = dynamic_cast<RealItemsOwner*>(owner.get());
    if (!screen) return;
    if (PartyFlag* flag = screen->customizeFlag()) flag->set(json["icon"].str());
    // The line does not mark itself; the screen gets the id and prepares the list for it.
    screen->prepareRealPartyItems(id, false);
}

}  // namespace vorn
