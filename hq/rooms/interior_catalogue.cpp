/*
 * Finds furniture in the content's catalogues and edits the "interiors" of a room's state. A slot
 * has one of two shapes, a single object or an array of entries, and the functions here tell them
 * apart. Nodes are passed by value but refer to the same document, so changes made through them
 * reach the caller's state.
 */
#include "hq/rooms/interior_catalogue.h"

#include "engine/core/log.h"
#include "state/contents_data.h"

namespace vorn {

JsonNode InteriorCatalogue::ofKind(std::string_view kind) {
    JsonNode catalogue = ContentsData::json()["interiors"][kind];
    return catalogue.isObject() ? catalogue : JsonNode();
}

// Searches room kinds, categories and items in turn and stops at the first match, so a name used
// twice gives the earlier item.
std::optional<InteriorCatalogue::Found> InteriorCatalogue::find(std::string_view var) {
    for (const JsonNode& catalogue : ContentsData::json()["interiors"]) {
        for (const JsonNode& category : catalogue) {
            for (const JsonNode& item : category["items"]) {
                if (item["var"].str() == var) return Found{item, category};
            }
        }
    }
    return std::nullopt;
}

JsonNode InteriorCatalogue::categoryOfSlot(std::string_view kind, std::string_view slot) {
    for (const JsonNode& category : ofKind(kind)) {
        if (category["slot"].str() == slot) return category;
    }
    return JsonNode();
}

bool InteriorCatalogue::holds(const JsonNode& slot, std::string_view var) {
    if (slot.isArray()) {
        for (const JsonNode& entry : slot) {
            if (entry["var"].str() == var) return true;
        }
        return false;
    }
    return slot.isObject() && slot["var"].str() == var;
}

// Stores only the item's "var"; everything else is looked up in the catalogue by that name. A
// multiple slot is not checked for duplicates, so adding a picture twice gives two entries.
void Furnishing::add(JsonNode state, const JsonNode& category, const JsonNode& item) {
    JsonNode interiors = state.SetGetField("interiors");
    const std::string slot = category["slot"].str();
    JsonNode entry = JsonNode::object();
    entry.add("var", JsonNode(item["var"].str()));
    if (InteriorCatalogue::isMultiple(category)) {
        // The first picture creates the array, replacing whatever else the slot held.
        if (!interiors[slot].isArray()) interiors.add(slot, JsonNode::array());
        interiors[slot].add(entry);
    } else {
        interiors.add(slot, entry);
    }
}

Furnishing::Removal Furnishing::remove(JsonNode state, std::string_view slotName, std::string_view var) {
    JsonNode interiors = state["interiors"];
    JsonNode slot = interiors[slotName];
    if (!slot.exists()) return Removal::missing;
    if (!slot.isArray()) {
        // A single slot is emptied without comparing `var` with what it holds.
        interiors.remove(slotName);
        return Removal::removed;
    }
    for (int i = 0; i < slot.count(); ++i) {
        if (slot[i]["var"].str() != var) continue;
        if (needTamorak(var, slot)) return Removal::refused;
        slot.removeAt(i);
        return Removal::removed;
    }
    return Removal::missing;
}

// Counts the founder's portraits in the slot before the removal: with two, one may go; with one,
// the answer is true and remove() refuses.
bool Furnishing::needTamorak(std::string_view var, const JsonNode& slot) {
    if (!isTamorak(var)) return false;
    int founders = 0;
    for (const JsonNode& entry : slot) founders += isTamorak(entry["var"].str()) ? 1 : 0;
    return founders < 2;
}

void Furnishing::tidyPortraits(JsonNode state) {
    JsonNode interiors = state["interiors"];
    JsonNode wall = interiors[kPortraitSlot];
    if (!wall.isArray()) return;
    // Runs from the end, so that removing an entry does not shift those still to be looked at. An
    // entry goes only when it lacks both "px" and "py".
    for (int i = wall.count() - 1; i >= 0; --i) {
        if (!wall[i].HasField("px") && !wall[i].HasField("py")) wall.removeAt(i);
    }
    const JsonNode founder = ContentsData::json()["defaults"]["tabloTamorak"];
    if (wall.count() == 0) {
        // A deep copy keeps later changes to the wall, such as a new position, out of the
        // content's default.
        wall.add(founder.deepCopy());
        return;
    }
    for (const JsonNode& entry : wall) {
        if (isTamorak(entry["var"].str())) return;
    }
    // The content's own founder's portrait takes the first picture's place: a name made up
    // from parts of another picture's name need not be in any catalogue.
    JsonNode first = wall[0];
    engine::Log::info("portrait wall without a founder: " + first["var"].str() + " becomes " + founder["var"].str());
    // Only the name changes, so the portrait stays where the first picture hung.
    first["var"] = founder["var"].str();
}

}  // namespace vorn
