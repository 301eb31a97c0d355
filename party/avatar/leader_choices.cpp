/*
 * Turns the choices stored in the current game into settings on an avatar, guided by the leader's
 * content entry. apply walks the category keys of the entry, looks each category up and, by its
 * fields, sets a shared colour, DNA values or a wardrobe slot with that item's colours. Nothing is
 * rebuilt here, so the caller has to call the avatar's build afterwards.
 */
#include "party/avatar/leader_choices.h"

#include "engine/core/log.h"
#include "services/avatar/avatar.h"
#include "services/avatar/avatar_library.h"
#include "state/current_game.h"

namespace vorn {

// The first class that has the key wins, so a key repeated in a later class is not reached;
// categoryKeys does not drop such repeats.
JsonNode LeaderChoices::findCategory(const JsonNode& leader, std::string_view key) {
    for (const JsonNode& entry : leader["classes"]) {
        JsonNode category = entry["categories"][key];
        if (category.exists()) return category;
    }
    return {};
}

std::vector<std::string> LeaderChoices::categoryKeys(const JsonNode& leader) {
    std::vector<std::string> keys;
    for (const JsonNode& entry : leader["classes"]) {
        for (const std::string& key : entry["categories"].keys()) keys.push_back(key);
    }
    return keys;
}

float LeaderChoices::sliderToDna(const JsonNode& item, float slider) {
    const float min = item["min"].n();
    const float max = item["max"].n();
    const float minValue = item["minValue"].n();
    const float maxValue = item["maxValue"].n();
    if (max == min) return minValue;
    return minValue + (maxValue - minValue) / (max - min) * (slider - min);
}

std::optional<engine::Color> LeaderChoices::tableColor(std::string_view table, int index) {
    const auto* colors = services::AvatarLibrary::instance().colorTable(table);
    if (!colors || colors->empty()) return std::nullopt;
    // A stored index may not fit the table, so it is replaced by 0, which exists because an empty
    // table has already returned.
    if (index < 0 || index >= static_cast<int>(colors->size())) {
        engine::Log::warning("colour " + std::to_string(index) + " not in table " + std::string(table) + ", the first is used");
        index = 0;
    }
    return (*colors)[static_cast<std::size_t>(index)].color;
}

// An empty choice takes the first item without a warning. The result may not exist when the
// category has no items, which apply tests for.
JsonNode LeaderChoices::wardrobeItem(const JsonNode& category, std::string_view var) {
    const JsonNode items = category["items"];
    for (const JsonNode& item : items) {
        if (item["var"].str() == var) return item;
    }
    if (!var.empty()) engine::Log::warning("wardrobe item " + std::string(var) + " not in the content, the first is used");
    return items[0];
}

std::vector<std::string> LeaderChoices::itemColorTables(const JsonNode& item) {
    std::vector<std::string> names;
    const std::string text = item["colorTable"].str();
    std::size_t from = 0;
    // When no comma is left the name runs to the end and from becomes size + 1, which ends the
    // loop. The text "a, b," gives a and b; the empty piece after the last comma is dropped.
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        std::string name = text.substr(from, comma - from);
        while (!name.empty() && name.front() == ' ') name.erase(name.begin());
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (!name.empty()) names.push_back(std::move(name));
        from = comma + 1;
    }
    return names;
}

void LeaderChoices::apply(services::Avatar& avatar, const JsonNode& leader) {
    for (const std::string& key : categoryKeys(leader)) {
        const JsonNode category = findCategory(leader, key);
        const JsonNode stored = CurrentGame::getLeaderSlotData(key);
        // Tested first, so a category with both a colour table and items is treated as a colour
        // alone.
        if (category.HasField("colorTable")) {
            const std::string table = category["colorTable"].str();
            if (auto color = tableColor(table, stored["var"].i())) avatar.setSharedColor(table, *color);
        } else if (category.isTrue("type", "sliders")) {
            for (const JsonNode& item : category["items"]) {
                const JsonNode value = stored[item["var"].str()];
                // A slider with no stored value uses the item's own "v".
                const float slider = value.exists() ? value.n() : item["v"].n();
                avatar.setDna(item["DNA"].str(), sliderToDna(item, slider));
            }
        } else if (category.HasField("items")) {
            const JsonNode item = wardrobeItem(category, stored["var"].str());
            if (!item.exists()) continue;
            avatar.setSlot(category["slot"].str(), item["recipe"].str());
            for (const std::string& table : itemColorTables(item)) {
                if (auto color = tableColor(table, stored["params"][table].i())) avatar.setSharedColor(table, *color);
            }
        }
    }
}

}  // namespace vorn
