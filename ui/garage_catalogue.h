#pragma once
// What the garage offers a vehicle, read from content "garage".<vehicle>: part categories in
// content order, each with its items. A custom party's own list of a category (content
// "customParty", "skins" for the paint) or a list named by "overrideItems" in the party's
// content entry replaces the category's "items".
#include <string>
#include <string_view>

#include "base/json_node.h"

namespace vorn {

class GarageCatalogue {
public:
    static constexpr const char* kBus = "bus";

    // Content "garage".<vehicle>: an object keyed by category.
    static JsonNode categories(std::string_view vehicle = kBus);
    // The items of one category, for the running game's party.
    static JsonNode itemsOf(std::string_view category, const JsonNode& categoryJson);
    // The item of that "var"; the empty reference when the content no longer has it.
    static JsonNode findItem(std::string_view category, const JsonNode& categoryJson, std::string_view var);
    // A vehicle button ("AddBus", ...) rather than a part.
    static bool isAction(const JsonNode& item) { return item.HasField("action"); }

    // The vehicle's document object: "HQ"."garage".<vehicle>.
    static JsonNode vehicleJson(std::string_view vehicle = kBus);
    // Gives every part category the bus has no part of yet its first item.
    static void fillEmptySlots(std::string_view vehicle = kBus);
};

}  // namespace vorn
