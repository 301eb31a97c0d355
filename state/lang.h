#pragma once
// The language document (secure-store key "Lang"): for every language key an object from
// language suffix ("tr", "en") to text. A key without a text shows itself; "/n" is a line break.
#include <string>
#include <string_view>
#include <vector>

#include "base/json_node.h"
#include "state/composite_format.h"

namespace engine {
class GameObject;
}

namespace vorn {

class Lang {
public:
    static JsonNode json();
    static void setJson(JsonNode document);
    static int version();

    // Kept in the clear device setting "langSuffix"; first set from the device language
    // ("tr" for Turkish, "en" otherwise).
    static std::string suffix();
    static void setSuffix(std::string_view suffix);

    // The translation without formatting.
    static std::string text(std::string_view label);
    // The translation filled with the arguments (an empty list still formats, so "{{" shows
    // "{"); shown unformatted when its placeholders do not fit the arguments.
    static std::string text(std::string_view label, const std::vector<FormatArg>& args);

    // Every text component in the tree (from its root when `goToRoot`), inactive ones included,
    // whose object is named after a language key shows that key's translation.
    static void executeHierarchy(engine::GameObject* sender, bool goToRoot);

private:
    static std::string translate(std::string_view label, const std::vector<FormatArg>* args);
    static JsonNode mJson;
};

}  // namespace vorn
