#pragma once
// The rules alone, loaded from a content folder, for the commands that play headless (sim,
// balance): the three documents read and installed, the log quiet, nothing posted anywhere.
#include <string>

#include "base/json_node.h"

namespace vorn::tools {

struct RulesDocuments {
    JsonNode content;
    JsonNode map;
    JsonNode lang;
};

// Reads ContentsData.json, Map.json and Lang.json of `dir`; false with an error line naming
// `command` and the file when one is missing or is not a JSON object.
bool readRulesDocuments(const std::string& dir, const char* command, RulesDocuments& out);
// Makes them the documents of the rules, quietens the log and keeps the run off the network.
void installRulesDocuments(const RulesDocuments& documents);
// A new game document for `party` (a content party, else a self-made one of that tag), its
// map built and the score's starting votes noted, as a new game starts.
void startHeadlessGame(const std::string& party, const std::string& leader);
// A whole decimal number, nothing after it.
bool parseWholeNumber(const std::string& text, long long& out);

}  // namespace vorn::tools
