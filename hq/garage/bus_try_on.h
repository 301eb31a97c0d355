#pragma once
// The part being tried on the bus while its buy dialog is open. It lives here, never in the
// game document, so no save (a purchase elsewhere, the app going to the background) can keep
// a part that was not bought.
#include <string>
#include <string_view>

#include "base/json_node.h"

namespace vorn {

class BusTryOn {
public:
    static void set(std::string_view category, std::string_view var);
    static void clear();
    static bool active() { return !category().empty(); }
    static const std::string& triedCategory() { return category(); }
    static const std::string& triedVar() { return var(); }
    // The bus's part values as the garage shows them: the document's, with the tried part.
    static JsonNode shownSlots(const JsonNode& slots);

private:
    static std::string& category();
    static std::string& var();
};

}  // namespace vorn
