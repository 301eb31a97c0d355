/*
 * Fetches a document's text from one of two sources and parses it, turning missing, empty and
 * unparsable text alike into an empty JsonNode, so a caller has one case to test.
 */
#include "state/document_source.h"

#include <optional>
#include <string>

#include "base/dev_switches.h"
#include "base/secured_player_prefs.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace vorn {

JsonNode loadDocument(std::string_view name) {
    std::optional<std::string> text;
    // The switch decides alone: with it on, the store is not asked even when the resource yields
    // no text.
    if (DevSwitches::loadFromResources) {
        text = engine::Resources::loadText(name);
    } else if (SecuredPlayerPrefs::HasKey(name)) {
        text = SecuredPlayerPrefs::GetString(name);
    }
    if (!text || text->empty()) return {};
    auto parsed = JsonNode::parse(*text);
    if (!parsed) {
        engine::Log::warning(std::string(name) + " document does not parse (line " + std::to_string(parsed.error.line) +
                             ", column " + std::to_string(parsed.error.column) + "): " + parsed.error.message);
        return {};
    }
    return *parsed.document;
}

int documentVersion(const JsonNode& document) {
    if (DevSwitches::alwaysReloadContents || !document.exists()) return 0;
    return document["version"].i();
}

}  // namespace vorn
