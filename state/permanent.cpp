#include "state/permanent.h"

#include <optional>

#include "base/cloud_save.h"
#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/game_messages.h"
#include "state/lang.h"
#include "state/rule_hooks.h"

namespace vorn {

namespace {

std::optional<JsonNode>& profile() {
    static std::optional<JsonNode> json;
    return json;
}

JsonNode freshProfile() {
    JsonNode fresh = JsonNode::object();
    const JsonNode content = ContentsData::json();
    fresh.add("gold", content.exists() ? std::to_string(content["commonParams"]["startGold"].i()) : std::string("0"));
    return fresh;
}

void writeEncrypted(std::string_view key, const std::string& plain, std::string_view cloudKey, bool toCloud) {
    const std::string envelope = Encryption::Encrypt(plain);
    engine::PrefsStore::current().setString(SecuredPlayerPrefs::storedKey(key), envelope);
    SecuredPlayerPrefs::SetStringDict(key, plain);
    if (toCloud) CloudSave::setString(cloudKey, envelope);
}

}  // namespace

JsonNode Permanent::json() {
    if (profile()) return *profile();
    if (SecuredPlayerPrefs::HasKey("Permanent")) {
        const std::string text = SecuredPlayerPrefs::GetString("Permanent");
        if (auto parsed = JsonNode::parse(text); parsed && parsed.document->isObject()) {
            engine::Log::info("Permanent gold SecuredPlayerPrefs");
            profile() = *parsed.document;
            return *profile();
        }
        if (!text.empty()) engine::Log::error("the stored profile is not a profile document; starting a fresh one");
    }
    profile() = freshProfile();
    return *profile();
}

void Permanent::setJson(const JsonNode& value) {
    profile() = value;
    engine::Log::info("Permanent synced");
}

void Permanent::clearAll() { profile().reset(); }

void Permanent::saveActiveGameToSlot() {
    writeEncrypted("Permanent", json().dump(), "cloud_pemanent", true);
    const int slot = CurrentGame::gameIdDB();
    engine::Log::info("saveActiveGameToSlot gameIdDB: " + std::to_string(slot));
    // A game being customised is not saved yet.
    if (slot >= 0 && slot < CurrentGame::kSavedSlots && RuleHooks::currentScene() != "Customize") {
        if (CurrentGame::activeSlotBroken()) {
            engine::Log::error("save slot " + std::to_string(slot) + " is broken and was not overwritten");
        } else {
            writeEncrypted(CurrentGame::slotKey(slot), CurrentGame::json().dump(), CurrentGame::cloudSlotKey(slot),
                           CloudSave::dataInit());
        }
    }
    CloudSave::push();
}

void Permanent::addOwned(const JsonNode& item, bool save) { addOwned(std::string_view(item["var"].str()), save); }

void Permanent::addOwned(std::string_view var, bool save) {
    json().SetGetField("owned")[var] = true;
    if (save) RuleHooks::save();
}

bool Permanent::isOwned(const JsonNode& item) {
    if (item.isTrue("o")) return true;
    if (!item.HasField("var")) return false;
    const std::string var = item["var"].str();
    JsonNode doc = json();
    return doc.SetGetField("unlocked")[var].b() || doc.SetGetField("owned")[var].b();
}

void Permanent::addUnlock(std::string_view var, bool save) {
    json().SetGetField("unlocked")[var] = true;
    if (save) RuleHooks::save();
}

void Permanent::addElection(std::string_view partyTag) {
    JsonNode elections = json().SetGetField("elections");
    elections.AddValue(partyTag, 1.0f);
    for (const JsonNode& leader : ContentsData::json()["leaders"]) {
        if (!leader.HasField("party") || isOwned(leader)) continue;
        const std::string party = leader["party"].str();
        if (!elections.HasField(party) || !leader.HasField("unlockElectionCount")) continue;
        if (elections[party].i() < leader["unlockElectionCount"].i()) continue;
        addUnlock(leader["var"].str(), true);
        GameMessages::show("LEADER_UNLOCKED_MESSAGE", {Lang::text(leader["name"].str(), {})}, "CONGRATS", true);
    }
    RuleHooks::save();
}

bool Permanent::hasOffer(std::string_view tag) { return json().SetGetField("offers")[tag].b(); }

void Permanent::addOffer(std::string_view tag, bool save) {
    json().SetGetField("offers")[tag] = true;
    if (save) RuleHooks::save();
}

}  // namespace vorn
