#pragma once
// The buttons of the furniture catalogue: a category tab, and an item with its picture and,
// until owned, its price. Tapping an owned item puts it in the room or takes it out; tapping
// one not owned tries it on in the room and asks whether to buy it.
#include "base/json_node.h"
#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class GarageMenu;
class InteriorMenu;

class InteriorItem : public engine::Component {
public:
    static constexpr float kSize = 190;

    InteriorItem() = default;
    InteriorItem(const InteriorItem&) = default;

    engine::Handle<InteriorMenu> owner;
    engine::Handle<engine::Image> selfImage;
    engine::Handle<engine::Image> insideImage;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::GameObject> goldIcon;
    engine::Handle<engine::GameObject> budgetIcon;
    engine::Handle<engine::GameObject> priceArea;
    JsonNode json;
    int id = 0;

    static InteriorItem* create(engine::GameObject& parent);
    void init(InteriorMenu* owner, int id, const JsonNode& json);
    bool state() const { return state_; }
    void setState(bool value);
    void onClick();
    // Puts the item in the room or takes it out, as the slot allows.
    void toggleState(bool unselectAllOther);

private:
    void showOwned(bool owned);
    void askToBuy();
    bool state_ = false;
};

class InteriorCategoryItem : public engine::Component {
public:
    InteriorCategoryItem() = default;
    InteriorCategoryItem(const InteriorCategoryItem&) = default;

    engine::Handle<InteriorMenu> owner;
    // The garage menu's tabs are the same buttons.
    engine::Handle<GarageMenu> ownerGarage;
    engine::Handle<engine::Image> selfImage;
    engine::Handle<engine::Text> titleText;
    JsonNode json;
    std::string id;

    static InteriorCategoryItem* create(engine::GameObject& parent);
    void init(InteriorMenu* owner, const std::string& id, const JsonNode& json);
    void init(GarageMenu* ownerGarage, const std::string& id, const JsonNode& json);
    void setState(bool selected);
    void onClick();
};

}  // namespace vorn
