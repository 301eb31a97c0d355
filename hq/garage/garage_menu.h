#pragma once
// The garage's menu in the headquarters' "garage" mode: the vehicle's part categories as tabs
// along the top, the selected category's items below (parts of the bus, and the convoy's
// vehicles to buy). Tapping a tab shows its information text and selects it.
#include <string>
#include <vector>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace vorn {

class GarageMenuItem;
class HQ;

class GarageMenu : public engine::Component {
public:
    static constexpr engine::Vector2 kSize{1320, 340};

    GarageMenu() = default;
    GarageMenu(const GarageMenu&) = delete;

    engine::Handle<engine::GameObject> selfRect;
    engine::Handle<engine::GameObject> categoryContents;
    engine::Handle<engine::GameObject> itemContents;
    engine::Handle<engine::GameObject> infoPanel;
    // The vehicle's content categories and its document object.
    JsonNode allJson;
    JsonNode selectedJson;
    std::string selectedVehicle = "bus";
    std::string selectedCat;
    engine::Handle<GarageMenuItem> selectedItem;

    // The panel "garageMenu" under the screen's UI, hidden until the garage mode shows it.
    static GarageMenu* build(engine::GameObject& ui);

    void init(const JsonNode& _json, const std::string& _vehicleName);
    void refreshCategory(const std::string& _selected);
    // A tapped tab: its items and its information.
    void selectCategory(const std::string& _id);
    void refreshItems();
    void unselectAllItemsBut(GarageMenuItem* _selectedItem);
    // Stores the part as the vehicle's value for the selected category.
    void setSlot(const std::string& _var);
    // The node's "info" text above the menu; a node without one hides the strip.
    void showInfo(const JsonNode& node);
    // The category's items as this party sees them.
    JsonNode selectedCategoryJson() const { return allJson[selectedCat]; }
    std::vector<GarageMenuItem*> items() const;
    // The vehicle's stored part of the selected category.
    std::string slotValue() const;

protected:
    // A try-on whose offer went with the screen ends with it.
    void onDestroy() override;
};

}  // namespace vorn
