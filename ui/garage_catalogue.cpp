/*
 * Looks up part lists in the content and writes the first choices into the running game's
 * document. `itemsOf` decides which list a category uses, and both `findItem` and `fillEmptySlots`
 * go through it, so a slot is filled from the same list in which its part is later sought.
 */
#include "ui/garage_catalogue.h"

#include "state/contents_data.h"
#include "state/current_game.h"

namespace vorn {

JsonNode GarageCatalogue::categories(std::string_view vehicle) { return ContentsData::json()["garage"][vehicle]; }

JsonNode GarageCatalogue::itemsOf(std::string_view category, const JsonNode& categoryJson) {
    if (CurrentGame::isCustomParty()) {
        // The paint category is "skin" in the garage but "skins" in a custom party's content. A
        // missing or non-array list falls through to the category's own "items".
        const JsonNode custom = ContentsData::json()["customParty"][category == "skin" ? std::string_view("skins") : category];
        if (custom.isArray()) return custom;
    } else if (categoryJson.HasField("overrideItems")) {
        const JsonNode party = ContentsData::json()["parties"][CurrentGame::partyShortName()];
        const JsonNode override = party[categoryJson["overrideItems"].str()];
        if (override.isArray()) return override;
    }
    return categoryJson["items"];
}

JsonNode GarageCatalogue::findItem(std::string_view category, const JsonNode& categoryJson, std::string_view var) {
    for (const JsonNode& item : itemsOf(category, categoryJson)) {
        if (item["var"].str() == var) return item;
    }
    return {};
}

JsonNode GarageCatalogue::vehicleJson(std::string_view vehicle) { return CurrentGame::HQ()["garage"].SetGetField(vehicle); }

void GarageCatalogue::fillEmptySlots(std::string_view vehicle) {
    JsonNode slots = vehicleJson(vehicle).SetGetField("slots");
    const JsonNode all = categories(vehicle);
    for (auto it = all.begin(); it != all.end(); ++it) {
        const std::string category(it.key());
        // A slot that already has a value is kept, so repeated calls change nothing the player
        // chose.
        if (slots.HasField(category)) continue;
        const JsonNode items = itemsOf(category, *it);
        // The convoy's buttons buy vehicles: there is no part to fit.
        if (items.count() == 0 || isAction(items[0])) continue;
        slots[category] = items[0]["var"].str();
    }
}

}  // namespace vorn
