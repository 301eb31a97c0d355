#pragma once
// One button of the garage menu: a part of the bus (chosen when owned, tried on and offered
// for sale when not) or a convoy vehicle ("action" "AddBus", "AddPolice", "AddGuard"), bought
// again each time up to its content limit.
#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class GarageMenu;

class GarageMenuItem : public engine::Component {
public:
    static constexpr engine::Vector2 kSize{230, 236};
    // Where the camera goes to show a new vehicle or a changed part.
    static constexpr engine::Vector3 kPartView{-12, -2, -55};
    static constexpr float kCameraSeconds = 0.3f;

    GarageMenuItem() = default;
    GarageMenuItem(const GarageMenuItem&) = delete;

    engine::Handle<GarageMenu> owner;
    engine::Handle<engine::Image> selfImage;
    engine::Handle<engine::Image> insideImage;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::GameObject> goldIcon;
    engine::Handle<engine::GameObject> budgetIcon;
    engine::Handle<engine::GameObject> priceArea;
    JsonNode json;
    JsonNode parentJson;
    int id = 0;

    static GarageMenuItem* create(engine::GameObject& parent, GarageMenu& owner, int id, const JsonNode& item);
    void init(GarageMenu* _owner, int _id, const JsonNode& _json);

    bool state() const { return m_state; }
    void setState(bool value);
    void onClick();
    // Chooses the owned part: marks it, stores it and shows it on the bus.
    void toggleState(bool _unselectAllOther);

private:
    void buyVehicle();
    void tryOnAndOffer();
    void refreshPrice();
    bool m_state = false;
};

}  // namespace vorn
