#pragma once
// The chooser of a building to build or announce for a slot, or of an action of a building:
// each line with its title, info and price. Tapping a line highlights it and shows OK; OK
// pays the price (the dialog stays open when the budget falls short), Cancel chooses none.
// The callback gets the entry once, after the closing animation.
#include <functional>
#include <string>

#include "base/json_node.h"
#include "campaign/city_choice_dialog.h"

namespace vorn {

class CityItemsDialog;

// An upgrade is offered only to a level above the building's; every other action always is.
bool offersAction(const JsonNode& action, const JsonNode& building);

class CityItemsDialogItem : public CityChoiceItem {
public:
    static CityItemsDialogItem* create(engine::GameObject& parent);
    void init(CityItemsDialog* dialog, const JsonNode& entry, const std::string& objectName, bool isNews);
};

class CityItemsDialog : public CityChoiceDialog {
public:
    static CityItemsDialog* show(int slotType, ResultAction resultAction);
    static CityItemsDialog* showNews(int slotType, ResultAction resultAction);
    static CityItemsDialog* showActions(const std::string& itemName, ResultAction resultAction);

    void onOkClick() override;

    // Asked on OK before anything is charged; a refusal closes the dialog with none.
    std::function<bool(const JsonNode& choice)> mayChoose;
    int slotType = 1;
    bool isNews = false;

private:
    static void build(engine::GameObject& root);
    static CityItemsDialog* showBuildings(int type, bool news, ResultAction resultAction);
};

}  // namespace vorn
