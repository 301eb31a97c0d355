/*
 * Keeps the player's profile in memory, loads it from the secure store on first use and writes it
 * back together with the active game. Every reader and changer goes through json(), which loads
 * the profile or puts a fresh one in its place. When the stored text is unreadable a flag blocks
 * writing the profile until setJson() or clearAll() lifts it. Changes stay in memory until a save,
 * which callers can put off with `save` false.
 */
#include "state/permanent.h"

#include <ctime>
#include <optional>

#include "base/cloud_save.h"
#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/platform/prefs_store.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/game_messages.h"
#include "state/lang.h"
#include "state/rule_hooks.h"
#include "state/save_health.h"
#include "state/scene_names.h"

namespace vorn {

namespace {

// Empty means not loaded yet, which is what makes json() read the store.
std::optional<JsonNode>& profile() {
    static std::optional<JsonNode> json;
    return json;
}

// The stored profile could not be read: the one in memory is a stand-in that must not be
// written over it, locally or anywhere else, until a sound profile replaces it.
bool& profileBroken() {
    static bool broken = false;
    return broken;
}

JsonNode freshProfile() {
    JsonNode fresh = JsonNode::object();
    const JsonNode content = ContentsData::json();
    // Gold is kept as text, and is "0" while the content document does not exist.
    fresh.add("gold", content.exists() ? std::to_string(content["commonParams"]["startGold"].i()) : std::string("0"));
    return fresh;
}

// Encrypted once, so the device store and the cloud receive the same envelope, while
// SetStringDict() takes the plain text.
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
        // Text that parses but is not an object counts as unreadable too.
        if (auto parsed = JsonNode::parse(text); parsed && parsed.document->isObject()) {
            engine::Log::info("Permanent gold SecuredPlayerPrefs");
            profile() = *parsed.document;
            return *profile();
        }
        // Empty text alone does not prove damage: only when StoresNothing() denies that the entry
        // is empty is it treated as unreadable. Otherwise a fresh profile is used and may be
        // saved.
        if (!text.empty() || !SecuredPlayerPrefs::StoresNothing("Permanent")) {
            const std::string aside = SecuredPlayerPrefs::KeepAside("Permanent");
            engine::Log::error("the stored profile cannot be read; kept it as " + aside +
                               " and it is not saved over until a sound profile arrives");
            profileBroken() = true;
            profile() = freshProfile();
            // Told once per damaged text, however often the profile is read again.
            static std::string toldAbout;
            if (const std::string stored = SecuredPlayerPrefs::storedValue("Permanent").value_or(""); stored != toldAbout) {
                toldAbout = stored;
                GameMessages::show("PROFILE_UNREADABLE", {});
            }
            return *profile();
        }
    }
    profile() = freshProfile();
    return *profile();
}

// Lifts the block on saving, so the next save replaces the stored text with this value. Pass only
// a profile that may do that.
void Permanent::setJson(const JsonNode& value) {
    profile() = value;
    profileBroken() = false;
    engine::Log::info("Permanent synced");
}

// Forgets only the copy in memory; the stored profile stays and the next json() reads it again.
void Permanent::clearAll() {
    profile().reset();
    profileBroken() = false;
}

bool Permanent::broken() {
    // The flag is set while loading, so the profile has to be loaded before the flag means
    // anything.
    json();
    return profileBroken();
}

// Profile and game are guarded separately: a broken profile does not keep the game from being
// saved, and a broken slot does not hold back the profile.
void Permanent::saveActiveGameToSlot() {
    if (broken()) {
        engine::Log::error("the profile could not be read and was not saved over");
    } else {
        writeEncrypted("Permanent", json().dump(), "cloud_pemanent", true);
    }
    const int slot = CurrentGame::gameIdDB();
    engine::Log::info("saveActiveGameToSlot gameIdDB: " + std::to_string(slot));
    // A game being customised is not saved yet.
    if (slot >= 0 && slot < CurrentGame::kSavedSlots && RuleHooks::currentScene() != SceneNames::kCustomize) {
        if (CurrentGame::activeSlotBroken()) {
            engine::Log::error("save slot " + std::to_string(slot) + " is broken and was not overwritten");
        } else {
            // Seconds as text: a 32-bit float number would round the time by minutes.
            CurrentGame::json()["lastPlayed"] = std::to_string(static_cast<long long>(std::time(nullptr)));
            // Dumped after "lastPlayed" is set, so the saved text carries the new time. The slot
            // goes to the cloud only when CloudSave::dataInit() is true, whereas the profile is
            // passed on regardless.
            writeEncrypted(CurrentGame::slotKey(slot), CurrentGame::json().dump(), CurrentGame::cloudSlotKey(slot),
                           CloudSave::dataInit());
        }
    }
    // The journal folded into the main file: losing it loses nothing saved so far.
    SecuredPlayerPrefs::Save();
    SaveHealth::checkAfterSave();
    CloudSave::push();
}

// The temporary string lives until the call returns, so the view into it stays valid. The explicit
// view also selects the other overload.
void Permanent::addOwned(const JsonNode& item, bool save) { addOwned(std::string_view(item["var"].str()), save); }

void Permanent::addOwned(std::string_view var, bool save) {
    json().SetGetField("owned")[var] = true;
    if (save) RuleHooks::save();
}

bool Permanent::isOwned(const JsonNode& item) {
    // The item's own "o" mark wins without a look at the profile. An item with neither the mark
    // nor a "var" is not owned.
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
    // Counted before the loop, so the election just played helps to unlock. With 2 stored and
    // "unlockElectionCount" 3, the count becomes 3 and the leader is unlocked now.
    elections.AddValue(partyTag, 1.0f);
    for (const JsonNode& leader : ContentsData::json()["leaders"]) {
        // Skipping owned leaders keeps the unlock and its message from repeating at each later
        // election.
        if (!leader.HasField("party") || isOwned(leader)) continue;
        const std::string party = leader["party"].str();
        if (!elections.HasField(party) || !leader.HasField("unlockElectionCount")) continue;
        if (elections[party].i() < leader["unlockElectionCount"].i()) continue;
        addUnlock(leader["var"].str(), true);
        GameMessages::show("LEADER_UNLOCKED_MESSAGE", {Lang::text(leader["name"].str(), {})}, "CONGRATS", true);
    }
    // Needed even when no leader was unlocked, since the count itself has changed.
    RuleHooks::save();
}

bool Permanent::hasOffer(std::string_view tag) { return json().SetGetField("offers")[tag].b(); }

void Permanent::addOffer(std::string_view tag, bool save) {
    json().SetGetField("offers")[tag] = true;
    if (save) RuleHooks::save();
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("Permanent", [] { Permanent::clearAll(); });
}  // namespace

}  // namespace vorn
