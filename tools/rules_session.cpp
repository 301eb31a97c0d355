/*
 * Loads the three rules documents from a folder, installs them as the shared state of the rules
 * and starts a game on them. The steps build on each other: read, install, then start, because
 * starting looks up the party and the length of the period in the installed content.
 */
#include "tools/rules_session.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"
#include "engine/platform/app_services.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/score_utils.h"

namespace vorn::tools {

namespace {

bool readDocument(const std::string& dir, const char* file, const char* command, JsonNode& out) {
    const std::string path = dir + "/" + file;
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "vorn-tool %s: cannot read %s\n", command, path.c_str());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = JsonNode::parse(text.str());
    if (!parsed || !parsed.document->isObject()) {
        std::fprintf(stderr, "vorn-tool %s: %s:%d:%d: %s\n", command, path.c_str(), parsed.error.line, parsed.error.column,
                     parsed ? "not a JSON object" : parsed.error.message.c_str());
        return false;
    }
    // Written only on success; a failed read leaves the caller's node as it was.
    out = *parsed.document;
    return true;
}

}  // namespace

// Stops at the first document that fails, so a single error line is printed, and `out` may already
// hold the earlier ones.
bool readRulesDocuments(const std::string& dir, const char* command, RulesDocuments& out) {
    return readDocument(dir, "ContentsData.json", command, out.content) && readDocument(dir, "Map.json", command, out.map) &&
           readDocument(dir, "Lang.json", command, out.lang);
}

void installRulesDocuments(const RulesDocuments& documents) {
    engine::Log::setQuiet(true);
    // A designer's run stays on this machine: the end-of-day save never posts anywhere.
    engine::AppServices::current().setReachabilityOverride(engine::Reachability::NotReachable);
    ContentsData::setJson(documents.content);
    ContentsData::setJsonMap(documents.map);
    Lang::setJson(documents.lang);
}

void startHeadlessGame(const std::string& party, const std::string& leader) {
    const JsonNode content = ContentsData::json()["parties"][party];
    CurrentGame::clearAll();
    CurrentGame::setJson(JsonNode::object());
    CurrentGame::setPartyShortName(party);
    // A tag the content does not list serves as the party's name too.
    CurrentGame::setPartyName(content.exists() ? content["title"].str() : party);
    if (!leader.empty()) CurrentGame::setLeaderTag(leader);
    Calendar::setDaysLeft(ContentsData::json()["commonParams"]["totalDays"].i());
    CurrentGame::Map();
    ScoreUtils::setStartVotes();
}

bool parseWholeNumber(const std::string& text, long long& out) {
    try {
        std::size_t used = 0;
        // stoll stops at the first character that does not belong to the number, and throws when
        // there is no number or it does not fit. For "12x" it uses 2 of 3 characters, so the
        // result is false although `out` already holds 12.
        out = std::stoll(text, &used);
        return used == text.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace vorn::tools
