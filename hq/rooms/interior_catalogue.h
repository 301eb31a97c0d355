#pragma once
// The furniture catalogues of the content ("interiors": room kind → category id → category
// with its "items"), and the rules of a room's furnished slots in the game document.
#include <optional>
#include <string>
#include <string_view>

#include "base/json_node.h"

namespace vorn {

class InteriorCatalogue {
public:
    struct Found {
        JsonNode item;
        JsonNode category;
    };

    // The catalogue of a room kind; none when the kind has no furniture.
    static JsonNode ofKind(std::string_view kind);
    // The item named `var` in any room's catalogue, with its category.
    static std::optional<Found> find(std::string_view var);
    // The category of the kind's catalogue that fills furniture slot `slot`.
    static JsonNode categoryOfSlot(std::string_view kind, std::string_view slot);
    // A category whose slot holds several items (pictures on a wall).
    static bool isMultiple(const JsonNode& category) { return category["type"].str() == "array"; }
    // Whether a stored slot holds an entry of `var` (any entry of a multiple slot).
    static bool holds(const JsonNode& slot, std::string_view var);
};

// What a room's "interiors" may hold and how it changes.
class Furnishing {
public:
    enum class Removal { removed, refused, missing };
    static constexpr const char* kPortraitSlot = "tablolar";

    // Puts the item in the category's slot of `state`: appended to a multiple slot, in place
    // of what a single slot held.
    static void add(JsonNode state, const JsonNode& category, const JsonNode& item);
    // Takes the first entry of `var` out of a multiple slot (the last founder's portrait is
    // refused) or empties a single slot.
    static Removal remove(JsonNode state, std::string_view slot, std::string_view var);
    // Removing `var` would leave the slot without a founder's portrait.
    static bool needTamorak(std::string_view var, const JsonNode& slot);
    static bool isTamorak(std::string_view var) { return var.find("tamorak") != std::string_view::npos; }
    // Leaving the furniture mode: unplaced portraits go, an empty wall gets the content's
    // founder's portrait, and a wall without one has its first picture made one.
    static void tidyPortraits(JsonNode state);
};

}  // namespace vorn
