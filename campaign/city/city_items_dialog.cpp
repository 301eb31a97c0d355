/*
 * Fills a chooser with entries from the contents data and charges for the one confirmed. The
 * public openers differ in what they list: buildings of a slot type, the same at news prices, or
 * the actions of one building. Each opens the shared frame, adds its lines and then calls
 * opened(). On OK the order is veto, budget check, payment, close, so a refused or unaffordable
 * choice costs nothing.
 */
#include "campaign/city/city_items_dialog.h"

#include "campaign/map/map.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/stocks.h"

namespace vorn {
namespace {

using engine::GameObject;

const char* priceKey(bool news) { return news ? "newsPrice" : "price"; }

}  // namespace

// With the building at level 2, upgrades to levels 1 and 2 are left out and one to level 3 is
// offered.
bool offersAction(const JsonNode& action, const JsonNode& building) {
    if (action["action"].str() != "upgradeBuilding") return true;
    return action["level"].i() > building["level"].i();
}

CityItemsDialogItem* CityItemsDialogItem::create(GameObject& parent) {
    return createLine<CityItemsDialogItem>(parent, "CityItemsDialogItem",
                                           {155, {-110, 38}, {860, 64}, {-110, -30}, {860, 84}});
}

void CityItemsDialogItem::init(CityItemsDialog* dialog, const JsonNode& entry, const std::string& objectName,
                               bool isNews) {
    const std::string info = isNews ? Lang::text("CITY_BUILDING_NEWS_INFO") : Lang::text(entry["info"].str());
    show(dialog, entry, "CityItemsDialogItem_" + objectName, Lang::text(entry["title"].str()), info,
         {entry.HasField("price"), entry[priceKey(isNews)].i(), entry["currency"].str() == "gold"});
}

void CityItemsDialog::build(GameObject& root) {
    buildFrame(root, *root.addComponent<CityItemsDialog>(), {{1240, 980}, 425, {0, 15}, {1120, 680}, -415});
}

CityItemsDialog* CityItemsDialog::showBuildings(int type, bool news, ResultAction resultAction) {
    CityItemsDialog* dialog = open<CityItemsDialog>("CityItemsDialog", build, std::move(resultAction));
    if (!dialog) return nullptr;
    dialog->slotType = type;
    dialog->isNews = news;
    if (GameObject* list = dialog->contents.get()) {
        for (const JsonNode& entry : ContentsData::jsonMap()["cityItemsDialog"]) {
            if (entry["slotType"].i() != type) continue;
            const std::string name = entry["name"].str();
            // A building the selected city already has is stored as an object, so it is not
            // offered a second time.
            if (CurrentGame::getCityItems(Map::selectedCity, name).isObject()) continue;
            CityItemsDialogItem::create(*list)->init(dialog, entry, name, news);
        }
    }
    dialog->opened();
    return dialog;
}

CityItemsDialog* CityItemsDialog::show(int type, ResultAction resultAction) {
    return showBuildings(type, false, std::move(resultAction));
}

CityItemsDialog* CityItemsDialog::showNews(int type, ResultAction resultAction) {
    return showBuildings(type, true, std::move(resultAction));
}

CityItemsDialog* CityItemsDialog::showActions(const std::string& itemName, ResultAction resultAction) {
    CityItemsDialog* dialog = open<CityItemsDialog>("CityItemsDialog", build, std::move(resultAction));
    if (!dialog) return nullptr;
    if (GameObject* list = dialog->contents.get()) {
        const JsonNode building = CurrentGame::getCityItems(Map::selectedCity, itemName);
        int index = 0;
        // A line keeps its action's place in the list as its name, whatever is left out.
        for (const JsonNode& action : ContentsData::jsonMap()["cityItemsActions"][itemName]["actions"]) {
            // The index grows before the filter: if action 1 of three is left out, the lines are
            // named 0 and 2.
            const std::string name = std::to_string(index++);
            if (offersAction(action, building)) CityItemsDialogItem::create(*list)->init(dialog, action, name, false);
        }
    }
    dialog->opened();
    return dialog;
}

void CityItemsDialog::onOkClick() {
    if (closing() || !selectionJson.isObject()) return;
    // The veto comes before the budget check, and the empty node tells the callback that nothing
    // was chosen.
    if (mayChoose && !mayChoose(selectionJson)) {
        close(JsonNode());
        return;
    }
    // The "price" field alone decides whether an entry is free, for news too; the amount is then
    // read under the key of the dialog's mode.
    if (!selectionJson.HasField("price")) {
        close(selectionJson);
        return;
    }
    // The currency is only an icon: every price here is paid from the budget.
    const int price = selectionJson[priceKey(isNews)].i();
    // The callback holds a handle rather than a bare pointer, so it neither charges nor closes
    // when the dialog is already gone.
    engine::Handle<CityItemsDialog> self(this);
    Stocks::checkBudget(price, [self, price] {
        if (!self) return;
        Stocks::setBudget(Stocks::budget() - price);
        self->close(self->selectionJson);
    });
}

}  // namespace vorn
