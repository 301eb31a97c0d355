/*
 * Lays out the garage's shopping panel and keeps its tabs and item buttons in step with the
 * catalogue. build() makes the empty panel, and init() loads the data and opens the first
 * category. Every change of category destroys and recreates both rows, so pointers to tabs or
 * buttons must not be kept across a refresh. The highlighted item comes from the slot of the
 * selected category in selectedJson.
 */
#include "hq/garage/garage_menu.h"

#include "campaign/text_fit.h"
#include "engine/core/game_object.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/ui_factory.h"
#include "hq/garage/bus_try_on.h"
#include "ui/garage_catalogue.h"
#include "hq/garage/garage_menu_item.h"
#include "hq/rooms/interior_item.h"
#include "state/lang.h"
#include "ui/theme.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

constexpr float kTabHeight = 64;

// Anchored to the parent's top edge and stretched across it with 24 of inset on each side. Offsets
// run downwards as negatives: top 16 and height 64 give -80 to -16, so the item row at 92 starts
// 12 below the tabs.
GameObject* row(GameObject& parent, const char* name, float top, float height, float spacing) {
    GameObject* r = UiFactory::node(parent, name);
    auto& rect = UiFactory::rect(*r);
    rect.setAnchors({0, 1}, {1, 1});
    rect.setPivot({0.5f, 1});
    rect.setOffsetMin({24, -top - height});
    rect.setOffsetMax({-24, -top});
    auto* layout = r->addComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = spacing;
    layout->childAlignment = {0.5f, 0.5f};
    return r;
}

}  // namespace

GarageMenu* GarageMenu::build(GameObject& ui) {
    GameObject* panel = UiFactory::image(ui, "garageMenu", Theme::glass, Theme::roundedRect());
    // Right of the back button, above the bottom edge, where the furniture catalogue stands.
    UiFactory::rect(*panel).place({0.5f, 0}, kSize, {150, Theme::Spacing::screenMargin}, {0.5f, 0});
    auto* menu = panel->addComponent<GarageMenu>();
    menu->selfRect = engine::Handle<GameObject>(panel);
    menu->categoryContents = engine::Handle<GameObject>(row(*panel, "categories", 16, kTabHeight, Theme::Spacing::list));
    menu->itemContents = engine::Handle<GameObject>(row(*panel, "items", 16 + kTabHeight + 12, GarageMenuItem::kSize.y, 20));
    GameObject* info = UiFactory::image(*panel, "infoPanel", Theme::infoPanel, Theme::roundedRect());
    // The pivot at the strip's bottom on the panel's top edge makes it stand 12 above the panel.
    UiFactory::rect(*info).place({0.5f, 1}, {1100, 70}, {0, 12}, {0.5f, 0});
    // The strip's background takes no pointer events, so it does not itself block presses on what
    // lies behind it.
    info->getComponent<engine::Image>()->raycastTarget = false;
    GameObject* infoText = UiFactory::text(*info, "infoText", "", Theme::FontSize::body, Theme::lightText);
    auto& infoRect = UiFactory::rect(*infoText);
    infoRect.setOffsetMin({24, 4});
    infoRect.setOffsetMax({-24, -4});
    info->setActive(false);
    menu->infoPanel = engine::Handle<GameObject>(info);
    panel->setActive(false);
    return menu;
}

void GarageMenu::init(const JsonNode& _json, const std::string& _vehicleName) {
    selectedVehicle = _vehicleName;
    allJson = GarageCatalogue::categories(_vehicleName);
    // The caller's vehicle data wins when it exists, and the catalogue's own data is the fallback.
    selectedJson = _json.exists() ? _json : GarageCatalogue::vehicleJson(_vehicleName);
    const std::vector<std::string> ids = allJson.keys();
    // An empty catalogue selects an empty category name, which leaves both rows without a
    // selection.
    refreshCategory(ids.empty() ? std::string() : ids.front());
}

void GarageMenu::refreshCategory(const std::string& _selected) {
    selectedCat = _selected;
    showInfo({});
    if (GameObject* tabs = categoryContents.get()) {
        // The old tabs go at once, so they never share the row's layout with the new ones.
        for (GameObject* child : tabs->children()) child->destroyImmediate();
        for (auto it = allJson.begin(); it != allJson.end(); ++it) {
            InteriorCategoryItem* tab = InteriorCategoryItem::create(*tabs);
            tab->init(this, std::string(it.key()), *it);
            tab->setState(tab->id == selectedCat);
        }
    }
    refreshItems();
}

void GarageMenu::selectCategory(const std::string& _id) {
    refreshCategory(_id);
    // This must follow the refresh, which hides the info strip. That is also why opening the menu
    // through init() shows no info until a tab is chosen.
    showInfo(allJson[_id]);
}

void GarageMenu::refreshItems() {
    // Cleared first, so the handle does not stay on a button about to be destroyed, and stays
    // empty if no item matches the slot.
    selectedItem = {};
    GameObject* list = itemContents.get();
    if (!list) return;
    for (GameObject* child : list->children()) child->destroyImmediate();
    const JsonNode category = selectedCategoryJson();
    const JsonNode items = GarageCatalogue::itemsOf(selectedCat, category);
    const std::string chosen = slotValue();
    int n = 0;
    for (const JsonNode& item : items) {
        GarageMenuItem* button = GarageMenuItem::create(*list, *this, n++, item);
        // Actions add a vehicle rather than fill a slot, so they are never shown as chosen.
        if (!GarageCatalogue::isAction(item) && item["var"].str() == chosen) {
            button->setState(true);
            selectedItem = engine::Handle<GarageMenuItem>(button);
        }
    }
}

// Switches the others off but does not switch the given item on: its own state is left to the
// caller.
void GarageMenu::unselectAllItemsBut(GarageMenuItem* _selectedItem) {
    for (GarageMenuItem* item : items()) {
        if (item != _selectedItem) item->setState(false);
    }
    selectedItem = engine::Handle<GarageMenuItem>(_selectedItem);
}

// Changes the data only. The buttons keep their look until refreshItems() or unselectAllItemsBut()
// runs.
void GarageMenu::setSlot(const std::string& _var) { selectedJson.SetGetField("slots")[selectedCat] = _var; }

// A node without "info" hides the strip, which is how refreshCategory() clears it with an empty
// node. The text is fitted because the strip has a fixed size.
void GarageMenu::showInfo(const JsonNode& node) {
    GameObject* info = infoPanel.get();
    if (!info) return;
    const bool has = node.HasField("info");
    info->setActive(has);
    if (has) setFittedText(*info->getComponentInChildren<engine::Text>(), Lang::text(node["info"].str()), Theme::FontSize::body);
}

// A category with no slot yet yields an empty string rather than an error.
std::string GarageMenu::slotValue() const {
    const JsonNode slots = selectedJson["slots"];
    return slots.HasField(selectedCat) ? slots[selectedCat].str() : std::string();
}

// The tried part is static and would outlive the menu, so closing the menu for good ends the
// try-on.
void GarageMenu::onDestroy() { BusTryOn::clear(); }

// Read from the row's children on each call, so there is no separate list to keep in step after a
// rebuild.
std::vector<GarageMenuItem*> GarageMenu::items() const {
    std::vector<GarageMenuItem*> list;
    if (!itemContents) return list;
    for (GameObject* child : itemContents->children()) {
        if (auto* item = child->getComponent<GarageMenuItem>()) list.push_back(item);
    }
    return list;
}

}  // namespace vorn
