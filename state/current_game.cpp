/*
 * Keeps the running game as one JSON document in memory and derives identity, money, party looks,
 * room effects, ownership and politics from it. json() is the centre: its first call loads the
 * active slot, and later calls return the same shared node, so what a setter writes is what the
 * getters read. Absent members are filled from fixed defaults or from ContentsData. The document
 * and its two flags live in one static Document; code that swaps the document must also settle the
 * broken flag and invalidate VoteIndex. Field setters touch memory only, while addOwned can also
 * ask Permanent to save.
 */
#include "state/current_game.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "state/contents_data.h"
#include "state/game_messages.h"
#include "state/permanent.h"
#include "state/save_slots.h"
#include "state/stocks.h"
#include "state/vote_index.h"

namespace vorn {

namespace {

struct Document {
    std::optional<JsonNode> json;
    bool brokenSlot = false;
    bool invitedGame = false;
};

// Built on the first call, so it exists even for a caller that runs during static initialisation.
Document& current() {
    static Document document;
    return document;
}

JsonNode commonParams() { return ContentsData::json()["commonParams"]; }

std::string hexColor(const engine::Color& c) {
    // Adding 0.5 rounds to the nearest step: 0.5 gives 128, written "80". The clamp holds each
    // channel to two hex digits, so six digits and the terminator fit the buffer.
    auto byte = [](float v) { return static_cast<unsigned>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    return text;
}

// A decimal text as the document keeps money; anything else reads as 0.
int parseInteger(std::string_view text) {
    int value = 0;
    // Reading stops at the first character that is not a digit, so "12abc" gives 12. An empty
    // text, a leading "+" or a number too large for int gives 0.
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() ? value : 0;
}

// The content's customisation entry of a self-made party, by its tag.
JsonNode customPartyEntry(std::string_view key) {
    const JsonNode list = ContentsData::json()["custom-parties"];
    // The content may hold the entries as an array of tagged objects or as one object keyed by
    // tag; both are accepted.
    if (list.isArray()) return list.FindAtList("tag", key);
    return list[key];
}

}  // namespace

std::shared_ptr<engine::Sprite> CurrentGame::partyLogo;
std::shared_ptr<engine::Texture> CurrentGame::partyFlagTexture;
std::vector<std::shared_ptr<engine::Texture>> CurrentGame::customBusTextures;
float CurrentGame::population = 0.0f;

// --- the document and the slots ---

JsonNode CurrentGame::json() {
    Document& doc = current();
    if (doc.json) return *doc.json;
    const int slot = gameIdDB();
    if (slot == -1) {
        // With no slot chosen the game starts as an empty object. setGameIdDB keeps that object,
        // so fields filled in before a slot is picked go along into it.
        doc.json = JsonNode::object();
        return *doc.json;
    }
    // Asking first keeps a never-stored slot from being cached as present.
    const std::string text = SecuredPlayerPrefs::HasKey(slotKey(slot)) ? SecuredPlayerPrefs::GetString(slotKey(slot)) : "";
    // An empty text alone is not proof of an empty slot, because a text that fails to decrypt also
    // arrives empty. Only when the store confirms that nothing is there may a blank game take its
    // place.
    if (text.empty() && SecuredPlayerPrefs::StoresNothing(slotKey(slot))) {
        doc.json = JsonNode::object();
    } else if (auto parsed = JsonNode::parse(text); parsed && parsed.document->isObject()) {
        // Valid JSON that is not an object, such as "[1]", does not get here; it is treated as
        // broken like a parse error.
        doc.json = *parsed.document;
        engine::Log::info("current game loaded from slot= " + std::to_string(slot));
    } else {
        // Kept in the store as it is, and a copy aside: a save must not write an empty game over it.
        const std::string aside = SecuredPlayerPrefs::KeepAside(slotKey(slot));
        engine::Log::error("save slot " + std::to_string(slot) + " does not hold a game document (" +
                           (text.empty() ? std::string("does not decrypt")
                                         : parsed ? std::string("not an object") : parsed.error.message) +
                           "); kept it as " + aside);
        doc.brokenSlot = true;
        doc.json = JsonNode::object();
        // Told once per damaged text, however often the slot is read again.
        static std::string toldAbout;
        // The slot key is part of the comparison, so the same damaged text in another slot is
        // still reported. Being a local static, the memory of it outlives resetState.
        if (const std::string stored = slotKey(slot) + SecuredPlayerPrefs::storedValue(slotKey(slot)).value_or("");
            stored != toldAbout) {
            toldAbout = stored;
            // Slots count from 0 but the player sees them from 1: slot 0 is reported as "1".
            GameMessages::show("SAVE_SLOT_UNREADABLE", {std::to_string(slot + 1)});
        }
    }
    return *doc.json;
}

void CurrentGame::setJson(const JsonNode& document) {
    current().json = document;
    current().brokenSlot = false;
    VoteIndex::invalidate();
}

bool CurrentGame::hasDocument() { return current().json.has_value(); }

int CurrentGame::gameIdDB() {
    // The invitation flag must win over the store, which still names the player's own slot. -1
    // stands for no active slot.
    if (current().invitedGame) return kInvitedGame;
    if (!SecuredPlayerPrefs::HasKey("gameIdDB")) return -1;
    return SecuredPlayerPrefs::GetInt("gameIdDB");
}

void CurrentGame::setGameIdDB(int slot) {
    if (slot != gameIdDB() && current().brokenSlot) {
        // The stand-in for the broken game must not be saved into the newly chosen slot.
        current().json.reset();
        current().brokenSlot = false;
        VoteIndex::invalidate();
    }
    current().invitedGame = slot == kInvitedGame;
    // The store keeps the player's own active slot, which a restart continues.
    if (slot != kInvitedGame) SecuredPlayerPrefs::SetInt("gameIdDB", slot);
}

bool CurrentGame::canContinueGame() {
    const int slot = gameIdDB();
    if (slot == kInvitedGame) return true;
    // The answer rests on what SaveSlots reports for the slot, not on the document in memory, so a
    // game that was started but not yet stored does not count by itself.
    return SaveSlots::read(slot).state == SaveSlots::State::Game;
}

int CurrentGame::getEmptyInternalSaveSlots() {
    // Only five slots are ever saved, whatever the content offers.
    const int offered = std::min(commonParams()["maxSaveSlot"].i(), kSavedSlots);
    for (int slot = 0; slot < offered; ++slot) {
        // The presence of the key decides, not its content, so a slot with an unreadable text
        // counts as taken and is not offered for a new game.
        if (!SecuredPlayerPrefs::HasKey(slotKey(slot))) return slot;
    }
    return -1;
}

void CurrentGame::clearAll() {
    setGameIdDB(-1);
    // setGameIdDB alone would keep an intact document in memory, so it is dropped here as well.
    // The texts stored in the slots stay untouched.
    current().json.reset();
    current().brokenSlot = false;
    VoteIndex::invalidate();
}

void CurrentGame::loadFromSlot(int slot) {
    // The slot must be set first, because json() below asks gameIdDB() which text to read. Without
    // the reset that follows, json() would return the previous game.
    setGameIdDB(slot);
    current().json.reset();
    current().brokenSlot = false;
    VoteIndex::invalidate();
    // Loading at once, rather than on the next read, brings up the message about a damaged slot
    // while the player is choosing it.
    json();
}

void CurrentGame::resetState() {
    current() = Document{};
    VoteIndex::invalidate();
}

bool CurrentGame::activeSlotBroken() {
    // The flag is set only by a load, so one is forced before it is read.
    json();
    return current().brokenSlot;
}

std::string CurrentGame::slotKey(int slot) { return "save_slot_" + std::to_string(slot); }
std::string CurrentGame::cloudSlotKey(int slot) { return "cloud_save_slot_" + std::to_string(slot); }

JsonNode CurrentGame::member(std::string_view key, const JsonNode& fallback) {
    return json().SetGetField(key, fallback);
}

// --- identity ---

std::string CurrentGame::leaderTag() { return member("leaderTag", "male").str(); }
// Writes through the shared node into the document in memory; a slot changes only when the game is
// saved. The plain setters below work the same way.
void CurrentGame::setLeaderTag(std::string_view tag) { json()["leaderTag"] = tag; }
std::string CurrentGame::leaderName() { return member("leaderName", "").str(); }
void CurrentGame::setLeaderName(std::string_view name) { json()["leaderName"] = name; }
std::string CurrentGame::partyName() { return member("partyName", "").str(); }
void CurrentGame::setPartyName(std::string_view name) { json()["partyName"] = name; }
std::string CurrentGame::partyShortName() { return member("partyShortName", "").str(); }
void CurrentGame::setPartyShortName(std::string_view tag) { json()["partyShortName"] = tag; }
std::string CurrentGame::city() { return member("city", "ANKARA").str(); }
void CurrentGame::setCity(std::string_view name) { json()["city"] = name; }

bool CurrentGame::iAmTheRuler() {
    JsonNode doc = json();
    if (!doc.HasField("iAmTheRuler")) {
        // The answer is fixed on the first read, from the party's short name at that moment.
        // Changing the name later does not alter it, so the party should be set before anyone
        // asks.
        doc["iAmTheRuler"] = partyShortName() == commonParams()["firstRulerParty"].str();
    }
    return doc["iAmTheRuler"].b();
}

void CurrentGame::setIAmTheRuler(bool value) { json()["iAmTheRuler"] = value; }

// --- daily counters ---

int CurrentGame::miniGamesPlayedThisDay() { return member("miniGamesPlayedThisDay", 0).i(); }
void CurrentGame::setMiniGamesPlayedThisDay(int value) { json()["miniGamesPlayedThisDay"] = value; }
int CurrentGame::buildingsDoneThisDay() { return member("buildingsDoneThisDay", 0).i(); }
void CurrentGame::setBuildingsDoneThisDay(int value) { json()["buildingsDoneThisDay"] = value; }
int CurrentGame::eventsDoneThisDay() { return member("eventsDoneThisDay", 0).i(); }
void CurrentGame::setEventsDoneThisDay(int value) { json()["eventsDoneThisDay"] = value; }
int CurrentGame::extraTaxThisDay() { return member("extraTaxThisDay", 0).i(); }
void CurrentGame::setExtraTaxThisDay(int value) { json()["extraTaxThisDay"] = value; }
int CurrentGame::extraTaxThisPeriod() { return member("extraTaxThisPeriod", 0).i(); }
void CurrentGame::setExtraTaxThisPeriod(int value) { json()["extraTaxThisPeriod"] = value; }

int CurrentGame::budget() {
    // The fallback is passed as text because the member is kept as text. The first read stores it,
    // so a start budget of 500 becomes "500" in the game and later content changes no longer
    // affect it.
    const std::string start = std::to_string(commonParams()["startBudget"].i());
    return parseInteger(member("budget", start.c_str()).str());
}

void CurrentGame::setBudget(int value) {
    // Written before the notification, so a listener that calls budget() gets the new amount.
    json()["budget"] = std::to_string(value);
    // The day's income and salaries are written here too, not only the wallet's spending.
    Stocks::notifyChanged();
}

// --- party ---

bool CurrentGame::isCustomParty() { return !ContentsData::json()["parties"].HasField(partyShortName()); }

engine::Color CurrentGame::partyColor() {
    // The first screen is built before start-up brings the content: no party has a colour yet.
    if (!ContentsData::parties().isObject()) return engine::Color::white();
    // A self-made party stores an index into the shared colour list, whereas a party from the
    // content carries its own colour.
    if (isCustomParty()) return ContentsData::json()["custom-party-colors"][getPartySlotData("colorBgr").i()].color();
    return ContentsData::json()["parties"][partyShortName()]["color"].color();
}

engine::Color CurrentGame::partyColor2() {
    if (!ContentsData::parties().isObject()) return engine::Color::white();
    if (isCustomParty()) return ContentsData::json()["custom-party-colors"][getPartySlotData("colorLogo").i()].color();
    return ContentsData::json()["parties"][partyShortName()]["color2"].color();
}

JsonNode CurrentGame::partySlots() { return json().SetGetField("party_slots"); }

JsonNode CurrentGame::getPartySlotData(std::string_view key) {
    // The content's default is written into the game on first read, so a later change of
    // "defaultId" leaves an existing party as it looks.
    return partySlots().SetGetField(key, customPartyEntry(key)["defaultId"].i());
}

void CurrentGame::setPartySlotData(std::string_view key, int value) { partySlots()[key] = value; }

// Each leader tag has its own member, such as "leader_slots_male", so switching the tag and back
// finds the earlier choices again.
JsonNode CurrentGame::leaderSlots() { return json().SetGetField("leader_slots_" + leaderTag()); }

JsonNode CurrentGame::getLeaderSlotData(std::string_view key) {
    // The category may sit in any class (tab) of the leader, not only the first.
    JsonNode category;
    for (const JsonNode& entry : ContentsData::json()["leaders"][leaderTag()]["classes"]) {
        if ((category = entry["categories"][key]).exists()) break;
    }
    JsonNode slot = leaderSlots().SetGetField(key);
    // The category's shape decides what is filled in: a colour table gets index 0 in "var",
    // sliders get one member per item, and a list of items gets its first item. Values already
    // chosen stay, since only absent members are written. The copies keep the game's nodes apart
    // from the content's.
    if (category.HasField("colorTable")) {
        slot.SetGetField("var", 0);
    } else if (category.isTrue("type", "sliders")) {
        for (const JsonNode& entry : category["items"]) slot.SetGetField(entry["var"].str(), entry["v"].deepCopy());
    } else if (category.HasField("items")) {
        const JsonNode first = category["items"][0];
        if (first.exists()) {
            slot.SetGetField("var", first["var"].deepCopy());
            if (first.HasField("colorTable")) {
                JsonNode params = slot.SetGetField("params");
                const std::string names = first["colorTable"].str();
                std::size_t from = 0;
                // Splits the comma-separated names and gives each colour index 0. For "a,bc" the
                // first pass takes "a" and moves to 2, the second takes "bc" and moves to 5, past
                // the length of 4, which ends the loop. Empty names, as in "a,,b", are skipped.
                while (from <= names.size()) {
                    const std::size_t comma = std::min(names.find(',', from), names.size());
                    const std::string name = names.substr(from, comma - from);
                    if (!name.empty()) params.SetGetField(name, 0);
                    from = comma + 1;
                }
            }
        }
    }
    return slot;
}

void CurrentGame::setLeaderSlotData(std::string_view key, const JsonNode& category, std::string_view var,
                                    const std::optional<std::vector<LeaderSlotParam>>& params) {
    JsonNode slot = leaderSlots().SetGetField(key);
    // Colour tables and sliders take a single number, the first parameter's value, or 0 when none
    // is given.
    const float firstValue = params && !params->empty() ? params->front().value : 0.0f;
    if (category.HasField("colorTable")) {
        slot["var"] = firstValue;
    } else if (category.isTrue("type", "sliders")) {
        slot[var] = firstValue;
    } else if (category.HasField("items")) {
        slot["var"] = var;
        if (params) {
            // The given keys are merged into the stored ones, so a parameter not named in this
            // call keeps its value.
            JsonNode stored = slot.SetGetField("params");
            for (const auto& p : *params) stored[p.key] = p.value;
        }
    }
}

JsonNode CurrentGame::parties() {
    JsonNode doc = json();
    // Built once per game and then kept, so later changes to the content's parties do not reach a
    // running game.
    if (doc.HasField("parties")) return doc["parties"];
    JsonNode built = JsonNode::object();
    // A deep copy, because the player's own party may be added below and must not end up in the
    // content.
    JsonNode data = ContentsData::json()["parties"].deepCopy();
    if (!data.isObject()) data = JsonNode::object();
    JsonNode votes = JsonNode::object();
    JsonNode survey = JsonNode::object();
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string name = (*it)["name"].str();
        votes.add(name, 0);
        survey.add(name, 0);
    }
    const std::string tag = partyShortName();
    // A self-made party is unknown to the content and gets its entry here, with its tag as the key
    // for votes and survey. Title and colours are taken as they are now; a later setPartySlotData
    // does not update them.
    if (!ContentsData::json()["parties"].HasField(tag)) {
        votes.add(tag, 0);
        survey.add(tag, 0);
        JsonNode own = JsonNode::object();
        own.add("name", tag);
        own.add("title", partyName());
        own.add("color", hexColor(partyColor()));
        own.add("color2", hexColor(partyColor2()));
        data.add(tag, own);
    }
    built.add("data", data);
    built.add("votes", votes);
    built.add("survey", survey);
    doc.add("parties", built);
    return doc["parties"];
}

JsonNode CurrentGame::partyData() { return parties()["data"]; }

// --- headquarters ---

JsonNode CurrentGame::HQ() {
    JsonNode doc = json();
    // Copied so that rooms built in this game do not change the content's defaults, from which the
    // next new game starts.
    if (!doc.HasField("HQ")) doc.add("HQ", ContentsData::json()["defaults"]["HQ"].deepCopy());
    return doc["HQ"];
}

JsonNode CurrentGame::vicePresident() {
    JsonNode vice = HQ()["vice"];
    return vice.exists() ? vice : JsonNode();
}

void CurrentGame::setVicePresident(const JsonNode& vice) {
    JsonNode hq = HQ();
    if (!vice.exists() || vice.isNull()) {
        // Having no vice president is stored as an absent member, which vicePresident() returns as
        // an empty node.
        hq.remove("vice");
    } else {
        hq.add("vice", vice);
    }
}

int CurrentGame::getRoomCount(std::string_view roomId) {
    int count = 0;
    for (const JsonNode& floor : HQ()["floors"]) {
        for (const JsonNode& slot : floor["slots"]) {
            // A slot whose prefab is missing or is not a text holds no countable room.
            if (slot["prefab"].isString() && slot["prefab"].str() == roomId) ++count;
        }
    }
    return count;
}

namespace {

// Sum over the headquarters' room types that have `effect`, of value × rooms (or value once
// per type that has a room, when `perRoom` is false).
float roomEffectSum(std::string_view effect, bool perRoom) {
    float sum = 0.0f;
    for (const JsonNode& type : ContentsData::json()["HQ"]["buildings"]) {
        const JsonNode value = type["effects"][effect]["value"];
        if (!value.exists()) continue;
        const int rooms = CurrentGame::getRoomCount(type["prefab"].str());
        // With a value of 5 and three rooms this adds 15 per room, or 5 once per type; a type
        // without rooms adds nothing either way.
        if (perRoom) {
            sum += value.n() * static_cast<float>(rooms);
        } else if (rooms > 0) {
            sum += value.n();
        }
    }
    return sum;
}

}  // namespace

int CurrentGame::employeeBudget() {
    int bill = 0;
    for (const JsonNode& type : ContentsData::json()["HQ"]["buildings"]) {
        if (!type.HasField("salary")) continue;
        // A salary of 200 with three such rooms adds 600.
        bill += type["salary"].i() * getRoomCount(type["prefab"].str());
    }
    return bill;
}

// A sum in percent points: 20 makes the other room effects 1.2 times as strong.
float CurrentGame::employeeMultiplier() { return roomEffectSum("employee", true); }

float CurrentGame::employeeVoteEffect() {
    // Votes of 5 with an employee sum of 20 give 5 × 1.2 = 6.
    return roomEffectSum("votes", true) * (employeeMultiplier() / 100.0f + 1.0f);
}

float CurrentGame::employeeMiniGameEffect(std::string_view game) {
    // Turns percent into a factor around 1: an effect of 25 with an employee sum of 20 gives 25 ×
    // 1.2 / 100 + 1 = 1.3, and no matching room gives 1. Several rooms of one type count once.
    return roomEffectSum(game, false) * (employeeMultiplier() / 100.0f + 1.0f) / 100.0f + 1.0f;
}

float CurrentGame::surveyVarians() {
    const float rooms = roomEffectSum("survey", true) * (employeeMultiplier() / 100.0f + 1.0f);
    // Rooms narrow the spread by percent: with a base of 20, a sum of 40 leaves 12. A sum of 80
    // would leave 4 and is raised to 5, and the same floor catches sums above 100, which would
    // turn negative.
    return std::max(5.0f, (100.0f - rooms) / 100.0f * commonParams()["surveyVarians"].n());
}

bool CurrentGame::checkRequirement(const JsonNode& required) {
    for (const JsonNode& entry : required) {
        // Only "room" entries are tested; other types pass. The first missing room ends the check,
        // so the player sees one message at a time, and an empty list is met.
        if (entry.isTrue("type", "room") && getRoomCount(entry["param"].str()) == 0) {
            GameMessages::show(entry["message"].str(), {});
            return false;
        }
    }
    return true;
}

// --- ownership ---

void CurrentGame::addOwned(const JsonNode& item, bool save) { addOwned(std::string_view(item["var"].str()), save); }

void CurrentGame::addOwned(std::string_view var, bool save) {
    // Marked before the save, so the stored game already contains the item.
    json().SetGetField("owned")[var] = true;
    if (save) Permanent::saveActiveGameToSlot();
}

bool CurrentGame::isOwned(const JsonNode& item) {
    // An item flagged "o" in its own data is owned without an entry in the game; one without "var"
    // has no key to look up and counts as not owned.
    if (item.isTrue("o")) return true;
    if (!item.HasField("var")) return false;
    return json().SetGetField("owned")[item["var"].str()].b();
}

// --- politics ---

JsonNode CurrentGame::politics() {
    JsonNode doc = json();
    if (!doc.HasField("politics")) {
        JsonNode built = JsonNode::object();
        JsonNode ideology = JsonNode::object();
        JsonNode countries = JsonNode::object();
        JsonNode party = JsonNode::object();
        // -1 and the empty text mark a slot as not chosen yet.
        for (const char* slot : {"0", "1", "2"}) {
            ideology.add(slot, -1);
            countries.add(slot, "");
            party.add(slot, "");
        }
        built.add("ideology", ideology);
        built.add("countries", countries);
        built.add("party", party);
        doc.add("politics", built);
    }
    return doc["politics"];
}

void CurrentGame::setPolitics(const JsonNode& value) { json().add("politics", value); }

// Slot "0" decides: it starts at -1, so any value from 0 up means an ideology was chosen.
bool CurrentGame::hasPolitics() { return politics()["ideology"]["0"].n() >= 0.0f; }

bool CurrentGame::hasPolitics(std::string_view tag, int search) {
    for (const JsonNode& slot : politics()[tag]) {
        // Texts are passed over rather than converted. Searching for -1 finds a slot that is still
        // open.
        if (slot.isNumber() && slot.i() == search) return true;
    }
    return false;
}

bool CurrentGame::hasPolitics(std::string_view tag, std::string_view search) {
    for (const JsonNode& slot : politics()[tag]) {
        if (slot.isString() && slot.str() == search) return true;
    }
    return false;
}

JsonNode CurrentGame::getPolitics(std::string_view tag, int slot) { return politics()[tag][slot]; }

void CurrentGame::setPolitics(std::string_view tag, int slot, const JsonNode& value) {
    // Slots are members named by their number, so slot 1 writes "1". Going through politics()
    // first makes sure the other slots exist with their defaults.
    politics().SetGetField(tag)[std::to_string(slot)] = value;
}

namespace {
// The document in memory only: the active slot number lives in the store.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("CurrentGame", [] {
    current() = Document{};
    // Gives up only this class's share; a picture lives on while something else still holds it.
    CurrentGame::partyLogo.reset();
    CurrentGame::partyFlagTexture.reset();
    CurrentGame::customBusTextures.clear();
    CurrentGame::population = 0.0f;
});
}  // namespace

}  // namespace vorn
