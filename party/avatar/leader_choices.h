#pragma once
// The stored look of a custom leader (the game's "leader_slots_" of its tag) as the avatar
// system takes it: colours from the colour tables, body values from the sliders, wardrobe
// recipes with their own colours. A stored index or item that the content no longer has
// (an old or foreign save) falls back to the category's default with a warning.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_node.h"
#include "engine/core/color.h"

namespace services {
class Avatar;
}

namespace vorn {

class LeaderChoices {
public:
    // The category of `key` in any class of the leader entry; empty when none.
    static JsonNode findCategory(const JsonNode& leader, std::string_view key);
    // Every category key of the leader entry, class by class, in content order.
    static std::vector<std::string> categoryKeys(const JsonNode& leader);

    // The body value a slider position gives: "minValue" + ("maxValue" − "minValue") /
    // ("max" − "min") × (slider − "min").
    static float sliderToDna(const JsonNode& sliderItem, float sliderValue);

    // The colour at `index` of the table; the table's first colour (with a warning) for an
    // index it does not have; none for an unknown or empty table.
    static std::optional<engine::Color> tableColor(std::string_view table, int index);
    // The item of the wardrobe category whose "var" is `var`, else its first item (with a
    // warning when `var` was not empty).
    static JsonNode wardrobeItem(const JsonNode& category, std::string_view var);
    // The colour-table names of a wardrobe item ("colorTable", comma-separated).
    static std::vector<std::string> itemColorTables(const JsonNode& item);

    // Sets every stored choice of the categories on the avatar (no rebuild).
    static void apply(services::Avatar& avatar, const JsonNode& leader);
};

}  // namespace vorn
