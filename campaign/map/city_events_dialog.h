#pragma once
// The chooser of a city event (rally or penalty shoot-out) with each one's price. Tapping an
// entry highlights it and shows OK; the callback gets the chosen "cityEventsDialog" entry,
// or null when cancelled, once, after the closing animation.
#include <functional>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class CityEventsDialog;

class CityEventDialogItem : public engine::Component {
public:
    engine::Handle<CityEventsDialog> owner;
    engine::Handle<engine::Image> highlight;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> infoText;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::GameObject> goldIcon;
    engine::Handle<engine::GameObject> budgetIcon;
    engine::Handle<engine::GameObject> priceArea;
    JsonNode json;

    static CityEventDialogItem* create(engine::GameObject& parent);
    void init(CityEventsDialog* dialog, const JsonNode& entry);
    void setHighlighted(bool on);
    void onClick();
};

class CityEventsDialog : public engine::Component {
public:
    using ResultAction = std::function<void(const JsonNode& choice)>;

    static CityEventsDialog* show(ResultAction resultAction);

    void onItemClick(CityEventDialogItem& item);
    void onOkClick();
    void onCancelClick();

    ResultAction resultAction;
    engine::Handle<engine::GameObject> frame;
    engine::Handle<engine::GameObject> contents;
    engine::Handle<engine::Text> cityText;
    engine::Handle<engine::GameObject> okButton;
    JsonNode selectionJson;

private:
    void close(const JsonNode& choice);
    bool closing_ = false;
};

}  // namespace vorn
