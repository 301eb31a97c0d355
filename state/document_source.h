#pragma once
// Where the content, map and language documents come from: the application's text
// resource of that name with `loadFromResources`, else the secure store under that key.
#include <string_view>

#include "base/json_node.h"

namespace vorn {

// The parsed document, or the empty reference when there is none or it does not parse
// (with a warning line saying where it broke).
JsonNode loadDocument(std::string_view name);

// "version" of a document as an integer; 0 without one or with `alwaysReloadContents`.
int documentVersion(const JsonNode& document);

}  // namespace vorn
