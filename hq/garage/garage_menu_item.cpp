/*
 * Draws one button of the garage menu and carries out what a tap on it means. A tap first shows
 * the item's information, then splits three ways: a vehicle action goes to a purchase, an owned
 * part is stored and worn, and a part not yet owned is put on the bus for show while a dialog
 * offers it. Dialog answers come back later through lambdas, which work on copies and handles
 * because the button may have gone by then. The stored garage data is changed first and the convoy
 * redrawn from it afterwards.
 */
#include "hq/garage/garage_menu_item.h"

#include <map>
#include <string>

#include "core/analytics_utils.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "hq/building/hq.h"
#include "hq/garage/bus_try_on.h"
#include "ui/garage_catalogue.h"
#include "hq/garage/garage_menu.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/rule_hooks.h"
#include "state/stocks.h"
#include "ui/buy_dialog.h"
#include "ui/helpers.h"
#include "ui/message_dialog.h"
#include "ui/theme.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// Ties one "action" to what it needs: the key under "garage" that holds the count, the content
// parameter with the limit, the message when the limit is reached, the camera position and the
// analytics event.
struct VehicleRule {
    const char* vehicle;
    const char* limit;
    const char* refusal;
    engine::Vector3 view;
    const char* event;
};

// The map is static, so a returned pointer stays valid for the rest of the run; buyVehicle relies
// on this when its dialog callback keeps the raw pointer. An action that is not in the map gives
// nullptr.
const VehicleRule* vehicleRule(const std::string& action) {
    static const std::map<std::string, VehicleRule, std::less<>> rules{
        {"AddBus", {"bus", "maxBusCount", "MAX_BUS_LIMIT_MESSAGE", {-8, -2, -55}, "garage_add_bus"}},
        {"AddPolice", {"police", "maxPoliceCount", "MAX_POLICE_LIMIT_MESSAGE", {8, -2, -55}, "garage_add_police"}},
        {"AddGuard", {"guards", "maxGuardCount", "MAX_GUARD_LIMIT_MESSAGE", {16, -2, -55}, "garage_add_guard"}},
    };
    const auto it = rules.find(action);
    return it == rules.end() ? nullptr : &it->second;
}

// Does nothing when there is no headquarters or it has no camera, so callers need not check.
void moveCamera(engine::Vector3 to) {
    HQ* hq = HQ::instance.get();
    if (hq && hq->panCamera) hq->panCamera->zoomToPosition(to, GarageMenuItem::kCameraSeconds);
}

void refreshConvoy() {
    if (HQ* hq = HQ::instance.get()) hq->refreshGarage();
}

// The first field present decides, in the order texture, prefab, skinId, action. With folder
// "parts/" and texture "red" the path is "parts/red", or "parts/red_thumb" when the category sets
// "thumbs"; a prefab takes the "_thumb" ending regardless of that flag. The result may be null,
// which init handles by hiding the picture.
std::shared_ptr<engine::Sprite> pictureOf(const JsonNode& item, const JsonNode& category) {
    const std::string folder = category["resourceFolder"].str();
    if (item.HasField("texture")) {
        return ResourcePictures::sprite(folder + item["texture"].str() + (category.isTrue("thumbs") ? "_thumb" : ""));
    }
    if (item.HasField("prefab")) return ResourcePictures::sprite(folder + item["prefab"].str() + "_thumb");
    if (item.HasField("skinId")) {
        const auto& skins = CurrentGame::customBusTextures;
        const int id = item["skinId"].i();
        // The id comes from content data, so it is checked against the list first: with three
        // textures, ids 0 to 2 give a picture and anything else gives none.
        if (id >= 0 && id < static_cast<int>(skins.size())) return engine::Sprite::fromTexture(skins[static_cast<std::size_t>(id)]);
        return nullptr;
    }
    if (item.HasField("action")) return ResourcePictures::sprite(folder + item["action"].str());
    return nullptr;
}

}  // namespace

// Builds the button's object tree and stores a handle to each piece that changes later. init must
// come last, because it fills those pieces through the handles.
GarageMenuItem* GarageMenuItem::create(GameObject& parent, GarageMenu& owner, int id, const JsonNode& item) {
    GameObject* object = UiFactory::image(parent, "item_" + item["var"].str(), engine::Color::white(), Theme::roundedRect());
    UiFactory::rect(*object).setSizeDelta(kSize);
    auto* button = object->addComponent<GarageMenuItem>();
    button->selfImage = engine::Handle<engine::Image>(object->getComponent<engine::Image>());

    GameObject* inside = UiFactory::image(*object, "insideImage", engine::Color::white());
    button->insideImage = engine::Handle<engine::Image>(inside->getComponent<engine::Image>());
    // The picture and the price strip give up taps so that these land on the item's own button.
    button->insideImage->raycastTarget = false;

    GameObject* price = UiFactory::image(*object, "priceArea", Theme::primary, Theme::roundedRect());
    auto& priceRect = UiFactory::rect(*price);
    // Stretched along the bottom edge with 12 left free on each side: on a button 230 wide the
    // strip is 206 wide and 56 high.
    priceRect.setAnchors({0, 0}, {1, 0});
    priceRect.setPivot({0.5f, 0});
    priceRect.setOffsetMin({12, 12});
    priceRect.setOffsetMax({-12, 12 + 56});
    price->getComponent<engine::Image>()->raycastTarget = false;
    button->priceArea = engine::Handle<GameObject>(price);
    // Both icons sit on the same spot; refreshPrice shows one of them, by the currency of the
    // price.
    for (auto [name, color] : {std::pair{"goldIcon", Theme::gold}, std::pair{"budgetIcon", Theme::budget}}) {
        GameObject* icon = UiFactory::image(*price, name, color, Theme::circle());
        UiFactory::rect(*icon).place({0, 0.5f}, {40, 40}, {12, 0}, {0, 0.5f});
        icon->getComponent<engine::Image>()->raycastTarget = false;
        (std::string_view(name) == "goldIcon" ? button->goldIcon : button->budgetIcon) = engine::Handle<GameObject>(icon);
    }
    GameObject* text = UiFactory::text(*price, "priceText", "", Theme::FontSize::body, Theme::lightText);
    auto& textRect = UiFactory::rect(*text);
    textRect.setOffsetMin({60, 0});
    textRect.setOffsetMax({-8, 0});
    button->priceText = engine::Handle<engine::Text>(text->getComponent<engine::Text>());

    object->addComponent<engine::Button>()->addListener(engine::bindMethod(*button, &GarageMenuItem::onClick));
    button->init(&owner, id, item);
    return button;
}

void GarageMenuItem::init(GarageMenu* _owner, int _id, const JsonNode& _json) {
    owner = engine::Handle<GarageMenu>(_owner);
    id = _id;
    json = _json;
    // Must be read before the picture is looked up, since the category supplies the folder. The
    // menu's selected category therefore has to be set before its items are created.
    parentJson = _owner ? _owner->selectedCategoryJson() : JsonNode();
    if (insideImage) {
        insideImage->sprite = pictureOf(json, parentJson);
        insideImage->setEnabled(insideImage->sprite != nullptr);
    }
    refreshPrice();
    setState(false);
}

// Called at creation and again after a purchase, when the part has just become owned and its price
// has to go.
void GarageMenuItem::refreshPrice() {
    // A vehicle is bought again each time; a part shows its price until this game owns it.
    const bool priced = Stocks::isBuyable(json) && (GarageCatalogue::isAction(json) || !CurrentGame::isOwned(json));
    if (priceArea) priceArea->setActive(priced);
    if (priced) {
        if (priceText) priceText->setText(std::to_string(json["price"].i()));
        if (goldIcon) goldIcon->setActive(Stocks::isGold(json));
        if (budgetIcon) budgetIcon->setActive(!Stocks::isGold(json));
    }
    if (insideImage) {
        // Square pictures: above the price, or the whole button inside a rim of 10.
        const float side = priced ? kSize.y - 96.0f : kSize.y - 20.0f;
        // With a height of 236, a priced item gets a picture of 140, which ends 86 above the
        // bottom edge and so clears the price strip, whose top is at 68. Without a price the side
        // is 216.
        UiFactory::rect(insideImage->gameObject()).place({0.5f, 1}, {side, side}, {0, -10}, {0.5f, 1});
    }
}

// Only remembers and colours the mark; storing the choice is left to the callers. A vehicle action
// keeps the colour from its content data whatever the value.
void GarageMenuItem::setState(bool value) {
    m_state = value;
    if (!selfImage) return;
    if (GarageCatalogue::isAction(json)) {
        selfImage->setColor(Helpers::HexToColor(json["color"].str()).toColor());
        return;
    }
    selfImage->setColor(value ? Theme::ok : engine::Color::white());
}

void GarageMenuItem::onClick() {
    GarageMenu* menu = owner.get();
    if (!menu) return;
    menu->showInfo(json);
    if (GarageCatalogue::isAction(json)) {
        buyVehicle();
    } else if (CurrentGame::isOwned(json)) {
        toggleState(true);
    } else {
        tryOnAndOffer();
    }
}

// The limit is tested before the dialog opens: with a limit of 3, a count of 2 still gets the
// offer and a count of 3 gets the refusal message.
void GarageMenuItem::buyVehicle() {
    const VehicleRule* rule = vehicleRule(json["action"].str());
    if (!rule) return;
    const int limit = ContentsData::commonParams()[rule->limit].i();
    if (CurrentGame::HQ()["garage"][rule->vehicle]["count"].i() >= limit) {
        MessageDialog::show(rule->refusal);
        return;
    }
    JsonNode item = json;
    BuyDialog::ask(false, "ARE_YOU_SURE_TO_BUY_VEHICLE", {}, [item, rule](bool result) {
        // The stock is checked when the answer arrives, since it may have changed while the dialog
        // was open. No count changes unless the price was really spent.
        if (!result || !Stocks::hasEnough(item) || !Stocks::spendPrice(item)) return;
        JsonNode count = CurrentGame::HQ()["garage"].SetGetField(rule->vehicle).SetGetField("count", 0);
        // The count is read afresh here, not carried over from before the dialog, so 2 becomes 3.
        // The convoy is redrawn after this and the game saved last.
        count.setNumber(static_cast<float>(count.i() + 1));
        refreshConvoy();
        moveCamera(rule->view);
        if (AnalyticsUtils* analytics = VornRules::analytics) analytics->logSimpleEvent(rule->event);
        RuleHooks::save();
    });
}

// Relies on onClick having checked that the menu still exists. The category and the part's name
// are copied because another tab may be selected before the answer comes.
void GarageMenuItem::tryOnAndOffer() {
    GarageMenu* menu = owner.get();
    const std::string category = menu->selectedCat;
    const std::string var = json["var"].str();
    BusTryOn::set(category, var);
    refreshConvoy();
    moveCamera(kPartView);
    // Marks the tried part without clearing the others, so the part really worn stays marked too
    // until the dialog is answered.
    setState(true);
    engine::Handle<GarageMenuItem> self(this);
    JsonNode item = json;
    BuyDialog::ask(false, "ARE_YOU_SURE_TO_BUY_INTERIOR", {}, [self, item, category, var](bool result) {
        // The try-on ends with the answer, whatever it is.
        const bool tried = BusTryOn::triedCategory() == category && BusTryOn::triedVar() == var;
        // Cleared only if it is still this button's try-on; one set later for another part must
        // stay.
        if (tried) BusTryOn::clear();
        const bool bought = result && Stocks::hasEnough(item) && Stocks::spendPrice(item);
        GarageMenuItem* button = self.get();
        GarageMenu* menu = button ? button->owner.get() : nullptr;
        if (bought) {
            // The part is stored and owned even if the button has gone meanwhile. Both happen
            // before refreshConvoy, so the bus is redrawn with the new part, or with the old one
            // after a refusal.
            JsonNode slots = GarageCatalogue::vehicleJson().SetGetField("slots");
            slots[category] = var;
            CurrentGame::addOwned(item, true);
            if (AnalyticsUtils* analytics = VornRules::analytics) analytics->logHQContentEvent("garage_bus_buy_" + category, var);
        }
        refreshConvoy();
        // From here on only the menu's looks are updated, which makes sense only while it still
        // shows this category. A live menu also means a live button, since the menu was reached
        // through it.
        if (!menu || menu->selectedCat != category) return;
        if (bought) {
            button->refreshPrice();
            menu->unselectAllItemsBut(button);
            button->setState(true);
        } else {
            // Back to what the bus wears.
            const std::string chosen = menu->slotValue();
            // If "a" is stored and "b" was tried, this marks "a" again and clears "b".
            for (GarageMenuItem* other : menu->items()) other->setState(other->json["var"].str() == chosen);
        }
    });
}

void GarageMenuItem::toggleState(bool _unselectAllOther) {
    GarageMenu* menu = owner.get();
    // A part already marked is left alone, so tapping it again neither stores it again nor moves
    // the camera.
    if (m_state || !menu) return;
    if (_unselectAllOther) menu->unselectAllItemsBut(this);
    setState(true);
    menu->setSlot(json["var"].str());
    refreshConvoy();
    moveCamera(kPartView);
}

}  // namespace vorn
