#pragma once
// A button of the map's right panel, made from a "mapMenu" entry: its title, icon and price
// (with the budget or gold icon); tapping runs the entry's action on the map.
#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class MapMenuButton : public engine::Component {
public:
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::GameObject> priceArea;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::GameObject> goldIcon;
    engine::Handle<engine::GameObject> budgetIcon;
    JsonNode json;

    static MapMenuButton* create(engine::GameObject& parent);
    void init(const JsonNode& entry);
    void onClick();

protected:
    void onCloned(const engine::CloneMap& map) override;
};

class CityMapInfoItem : public engine::Component {
public:
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> infoText;

    static CityMapInfoItem* create(engine::GameObject& parent);
    void init(const std::string& title, const std::string& info);

protected:
    void onCloned(const engine::CloneMap& map) override;
};

}  // namespace vorn
