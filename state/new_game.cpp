/*
 * Builds a new active game from the content tables and saves it. partyFor() checks the tag first,
 * then start() finds a slot, clears the old game, fills in leader, party, days and start votes,
 * and saves last. The content has to be loaded before either call.
 */
#include "state/new_game.h"

#include "engine/core/log.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/rule_hooks.h"
#include "state/score_utils.h"

namespace vorn {
namespace {

// The party's first real leader in content order; "male" (a self-made leader) when it has none.
JsonNode leaderOf(const std::string& party, std::string& tag) {
    const JsonNode leaders = ContentsData::leaders();
    for (auto it = leaders.begin(); it != leaders.end(); ++it) {
        const JsonNode leader = *it;
        if (leader["type"].str() == "real" && leader["party"].str() == party) {
            tag = std::string(it.key());
            return leader;
        }
    }
    tag = "male";
    return JsonNode::object();
}

}  // namespace

std::optional<std::string> NewGame::partyFor(std::string_view tag) {
    const JsonNode parties = ContentsData::parties();
    // The check for an empty key list must come before front(), which has no defined result on an
    // empty list.
    if (tag.empty()) {
        if (parties.isObject() && !parties.keys().empty()) return parties.keys().front();
        return std::nullopt;
    }
    if (parties.isObject() && parties.HasField(tag)) return std::string(tag);
    return std::nullopt;
}

std::optional<int> NewGame::start(const std::string& party) {
    // Looked up before anything is cleared, so with no free slot the running game stays as it is.
    const int slot = CurrentGame::getEmptyInternalSaveSlots();
    if (slot < 0) return std::nullopt;
    CurrentGame::clearAll();
    CurrentGame::setJson(JsonNode::object());
    std::string leaderTag;
    // Fills `leaderTag` as well, so it has to run before the tag is set.
    const JsonNode leader = leaderOf(party, leaderTag);
    CurrentGame::setLeaderTag(leaderTag);
    CurrentGame::setLeaderName(leader["name"].str());
    CurrentGame::setPartyName(ContentsData::parties()[party]["title"].str());
    // The short name is the content tag itself, not a translated title.
    CurrentGame::setPartyShortName(party);
    Calendar::setDaysLeft(ContentsData::commonParams()["totalDays"].i());
    CurrentGame::Map();
    ScoreUtils::setStartVotes();
    // Set before the save, because Permanent::saveActiveGameToSlot() picks the slot to write from
    // gameIdDB().
    CurrentGame::setGameIdDB(slot);
    engine::Log::info("gameIdDB: " + std::to_string(slot));
    // Into its slot, the cloud copy and the backend, as after any day or purchase.
    RuleHooks::save();
    return slot;
}

}  // namespace vorn
