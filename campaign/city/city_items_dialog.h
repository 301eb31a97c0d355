#pragma once
// The chooser of a building to build or announce for a slot, or of an action of a building:
// each line with its title, info and price. Tapping a line highlights it and shows OK; OK
// pays the price (the dialog stays open when the budget falls short), Cancel chooses none.
// The callback gets the entry once, after the closing animation.
#include <functional>
#include <string>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

class CityItemsDialog;

class CityItemsDialogItem : public engine::Component {
public:
    engine::Handle<CityItemsDialog> owner;
    engine::Handle<engine::Image> highlight;
    engine::Handle<engine::Text> titleText;
    engine::Handle<engine::Text> infoText;
    engine::Handle<engine::Text> priceText;
    engine::Handle<engine::GameObject> goldIcon;
    engine::Handle<engine::GameObject> budgetIcon;
    engine::Handle<engine::GameObject> priceArea;
    JsonNode json;

    static CityItemsDialogItem* create(engine::GameObject& parent);
    void init(CityItemsDialog* dialog, const JsonNode& entry, const std::string& objectName, bool isNews);
    void setHighlighted(bool on);
    void onClick();
};

class CityItemsDialog : public engine::Component {
public:
    using ResultAction = std::function<void(const JsonNode& choice)>;

    static CityItemsDialog* show(int slotType, ResultAction resultAction);
    static CityItemsDialog* showNews(int slotType, ResultAction resultAction);
    static CityItemsDialog* showActions(const std::string& itemName, ResultAction resultAction);

    void onItemClick(CityItemsDialogItem& item);
    void onOkClick();
    void onCancelClick();

    ResultAction resultAction;
    // Asked on OK before anything is charged; a refusal closes the dialog with none.
    std::function<bool(const JsonNode& choice)> mayChoose;
    engine::Handle<engine::GameObject> frame;
    engine::Handle<engine::GameObject> contents;
    engine::Handle<engine::Text> cityText;
    engine::Handle<engine::GameObject> okButton;
    int slotType = 1;
    bool isNews = false;
    JsonNode selectionJson;

private:
    static CityItemsDialog* open(ResultAction resultAction);
    void listBuildings(int type, bool news);
    void close(const JsonNode& choice);
    bool closing_ = false;
};

}  // namespace vorn
