/*
 * Fills the city event chooser with one line for each "cityEventsDialog" entry of the map
 * document. An entry's name is also the key of its "miniGames" node, which supplies the price
 * shown on the line. The dialog is opened first, then filled, and opened() is called once the
 * lines exist.
 */
#include "campaign/map/city_events_dialog.h"

#include "campaign/events/event_price.h"
#include "engine/ui/ui_factory.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/lang.h"
#include "ui/wallet_layout.h"

namespace vorn {

using engine::GameObject;

CityEventDialogItem* CityEventDialogItem::create(GameObject& parent) {
    auto* item = createLine<CityEventDialogItem>(parent, "CityEventDialogItem",
                                                 {200, {-30, 50}, {680, 70}, {-30, -30}, {680, 110}});
    item->icon = WalletLayout::icon(item->gameObject(), "icon", {-470, 0}, {150, 150}, engine::Color::white());
    // Lets a tap on the picture reach the line beneath it.
    item->icon->raycastTarget = false;
    return item;
}

void CityEventDialogItem::init(CityEventsDialog* dialog, const JsonNode& entry) {
    const std::string name = entry["name"].str();
    const JsonNode game = ContentsData::jsonMap()["miniGames"][name];
    // The last group tells whether a price is named at all, its amount and whether it is in gold;
    // the first value separates an unpriced event from one priced at 0.
    show(dialog, entry, "CityEventDialogItem_" + name, Lang::text(entry["title"].str()), Lang::text(entry["info"].str()),
         {game.HasField("price"), EventPrice::amount(game), EventPrice::inGold(game)});
    if (engine::Image* picture = icon.get()) {
        // An unknown picture name leaves the image's present sprite in place.
        if (auto sprite = ResourcePictures::sprite(entry["icon"].str())) picture->sprite = sprite;
    }
}

void CityEventsDialog::build(GameObject& root) {
    buildFrame(root, *root.addComponent<CityEventsDialog>(), {{1240, 820}, 340, {0, 20}, {1120, 520}, -330});
}

CityEventsDialog* CityEventsDialog::show(ResultAction resultAction) {
    CityEventsDialog* dialog = open<CityEventsDialog>("CityEventsDialog", build, std::move(resultAction));
    // When open yields no dialog, nothing is filled and the caller gets null.
    if (!dialog) return nullptr;
    if (GameObject* list = dialog->contents.get()) {
        for (const JsonNode& entry : ContentsData::jsonMap()["cityEventsDialog"]) {
            CityEventDialogItem::create(*list)->init(dialog, entry);
        }
    }
    dialog->opened();
    return dialog;
}

}  // namespace vorn
