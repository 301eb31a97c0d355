// Rules for the content document.
#include <regex>

#include "tools/content_checker.h"

namespace vorn::tools {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Checks the shape and the rules of the content document and reports breaches without stopping at
// the first. checkContentDocument looks for the sections and common parameters, then hands the
// document to one method per area and ends with the resource files. checkParties collects the
// party tags in partyTags_, which checkPartyTag and the comparison with the map document read, so
// it must run before them. Results of helpers such as object() and text() are tested for null
// before use, and a null skips what depends on it.
constexpr size_t kMinIdeologyIcons = 10;

// The list loop checks only that these keys are present. maxSaveSlot and firstRulerParty get rules
// of their own further on, and resourcesSongs and startSelectedSong are checked with the songs.
const char* const kCommonParams[] = {"totalDays",
                                     "nextLawDay",
                                     "boardDays",
                                     "firstElectionYear",
                                     "passDayVotesEffect",
                                     "maxSaveSlot",
                                     "startGold",
                                     "startBudget",
                                     "firstRulerParty",
                                     "maxVotesLimit",
                                     "surveyVarians",
                                     "maxMiniGamesPerDay",
                                     "maxBuildingsPerDay",
                                     "maxCityEventsPerDay",
                                     "extraTax",
                                     "maxExtraTaxPerOnePeriod",
                                     "extraTaxVotesEffect",
                                     "extraTaxVotesEffectMultiplier",
                                     "budgetForAd",
                                     "budgetForGold",
                                     "infiniteViceRevive",
                                     "throwErrorFromWatchAd",
                                     "maxBusCount",
                                     "maxPoliceCount",
                                     "maxGuardCount",
                                     "resourcesSongs",
                                     "startSelectedSong",
                                     "slideControllerSense",
                                     "electionProcessTotalTime",
                                     "electionProcessCityChangeTime",
                                     "electionProcessTickTime"};

const char* const kContentSections[] = {
    "version", "commonParams",        "defaults",           "parties",     "leaders", "custom-parties",
    "blocked", "custom-party-colors", "custom-party-icons", "customParty", "HQ",      "interiors",
    "garage",  "miniGames",           "ideology",           "countries",   "store",   "scoreData"};

// The level keys each mini-game reads.
const std::map<std::string, std::vector<std::string>> kLevelKeys = {
    {"visit", {"traffic", "minAddDist", "maxAddDist", "rivalCount", "time", "taptapAddSpeed", "passRivalAddVotes"}},
    {"meeting", {"count", "items", "speed", "timerMin", "timerMax"}},
    {"penalty", {"direction", "keeperRatio"}},
    {"TV", {"questionCount", "time", "itemVoteInc", "itemVoteDec"}},
    {"law", {"time", "clickCount", "waitMin", "waitMax", "deputyRunDuration", "promterDownTime"}},
    {"board", {"time", "waitMin", "waitMax", "muhalifPoint", "tokmakPoint", "missPoint", "cooldown"}}};

}  // namespace

// Needs content_ to point at a loaded document, as it is dereferenced at once. checkLeaders looks
// up tags that checkParties gathers, so those two calls must keep their order; a swap would report
// the leaders' parties as undefined.
void ContentChecker::checkContentDocument() {
    const ordered_json& c = *content_;
    for (const char* section : kContentSections) {
        if (!c.contains(section)) problem(kContentFile, section, "missing section");
    }
    if (const ordered_json* common = object(kContentFile, c, "", "commonParams")) {
        for (const char* key : kCommonParams) {
            if (!common->contains(key)) problem(kContentFile, std::string("commonParams.") + key, "missing");
        }
        // Values are compared as double, so 5 passes, while 6, 0 and 5.5 are reported. An absent
        // or non-numeric value is left alone here.
        if (common->contains("maxSaveSlot") && common->at("maxSaveSlot").is_number() &&
            (common->at("maxSaveSlot").get<double>() > 5 || common->at("maxSaveSlot").get<double>() < 1)) {
            problem(kContentFile, "commonParams.maxSaveSlot", "must be 1 to 5: only slots 0 to 4 are saved");
        }
        // Optional: rivals draw their cities evenly when it is absent.
        if (common->contains("rivalStrategy")) {
            const ordered_json& strategy = common->at("rivalStrategy");
            // The comparison is exact, so "Random" with a capital is reported, as is a number or
            // null.
            if (!strategy.is_string() || (strategy != "random" && strategy != "targeted")) {
                problem(kContentFile, "commonParams.rivalStrategy", "must be \"random\" or \"targeted\"");
            }
        }
    }
    checkDefaultsAndHq(c);
    checkParties(c);
    checkLeaders(c);
    checkCustomParty(c);
    checkLevels(c);
    checkPolitics(c);
    checkStoreAndScore(c);
    checkContentAssets(c);
}

// Checks the room catalogue first and keeps the buildings pointer, because the default floors
// further down are tested against it. With no usable HQ.buildings the pointer stays null and the
// room kinds on the floors are not looked up.
void ContentChecker::checkDefaultsAndHq(const ordered_json& c) {
    const ordered_json* buildings = nullptr;
    if (const ordered_json* hq = object(kContentFile, c, "", "HQ")) {
        buildings = object(kContentFile, *hq, "HQ", "buildings");
        const ordered_json* employees = object(kContentFile, *hq, "HQ", "employee");
        if (buildings) {
            for (const char* kind : {"empty", "connector", "garaj", "baskan"}) {
                if (!buildings->contains(kind)) problem(kContentFile, std::string("HQ.buildings.") + kind, "missing");
            }
            for (const auto& [kind, room] : buildings->items()) {
                std::string path = "HQ.buildings." + kind;
                if (room.contains("selectEmployee") && employees) {
                    std::string type = room["selectEmployee"].get<std::string>();
                    bool found = false;
                    // One employee with the wanted type is enough; the loop goes through all of
                    // them and keeps the result once it is true. When the employee object is
                    // unusable the whole test is skipped, so one missing section does not raise a
                    // report per room.
                    for (const auto& [id, e] : employees->items()) found = found || e.value("type", "") == type;
                    if (!found) problem(kContentFile, path + ".selectEmployee", "no employee of type \"" + type + "\"");
                }
                // Embedded rooms may lack a name, prefab, price, currency and max. The employee
                // test stands above this line, so it covers them too.
                if (room.value("embeded", false)) continue;
                for (const char* key : {"name", "prefab", "price", "currency", "max"}) {
                    if (!room.contains(key)) problem(kContentFile, path + "." + key, "missing");
                }
            }
        }
    }
    const ordered_json* defaults = object(kContentFile, c, "", "defaults");
    if (!defaults) return;
    object(kContentFile, *defaults, "defaults", "floor");
    object(kContentFile, *defaults, "defaults", "tabloTamorak");
    const ordered_json* hq = object(kContentFile, *defaults, "defaults", "HQ");
    if (!hq) return;
    const ordered_json* floors = array(kContentFile, *hq, "defaults.HQ", "floors");
    if (!floors) return;
    for (size_t f = 0; f < floors->size(); ++f) {
        std::string path = "defaults.HQ.floors[" + std::to_string(f) + "]";
        const ordered_json* slots = array(kContentFile, (*floors)[f], path, "slots");
        if (!slots) continue;
        // A wrong number of slots is reported but the slots present are still looked at, so a
        // floor of 5 with one unknown room kind gives two problems.
        if (slots->size() != 4) problem(kContentFile, path + ".slots", "a floor has 4 slots");
        for (const auto& slot : *slots) {
            std::string prefab = slot.value("prefab", "");
            if (buildings && !buildings->contains(prefab)) {
                problem(kContentFile, path + ".slots", "room kind \"" + prefab + "\" is not in HQ.buildings");
            }
        }
    }
}

// Records each key of parties in partyTags_ before testing the entry, so a party with other errors
// still counts as defined and does not cause further reports where it is named.
void ContentChecker::checkParties(const ordered_json& c) {
    const ordered_json* parties = object(kContentFile, c, "", "parties");
    if (!parties) return;
    bool hasDefaultIcon = false;
    for (const auto& [tag, party] : parties->items()) {
        std::string path = "parties." + tag;
        partyTags_.insert(tag);
        if (const ordered_json* name = text(kContentFile, party, path, "name"); name && *name != tag) {
            problem(kContentFile, path + ".name", "must equal the party tag");
        }
        text(kContentFile, party, path, "title");
        for (const char* colour : {"color", "color2"}) {
            if (const ordered_json* value = text(kContentFile, party, path, colour)) {
                // regex_match has to cover the whole text, so "1A2B3C" passes while "#1A2B3C" and
                // "1A2B3" are reported.
                if (!std::regex_match(value->get<std::string>(), std::regex("[0-9A-Fa-f]{6}"))) {
                    problem(kContentFile, path + "." + colour, "not a six-digit hexadecimal colour");
                }
            }
        }
        if (const ordered_json* icon = text(kContentFile, party, path, "icon")) {
            // Collected over the whole loop: one party with this icon satisfies the rule, which is
            // judged after the last party.
            hasDefaultIcon = hasDefaultIcon || *icon == "dorvela";
        }
        array(kContentFile, party, path, "songs");
        // The road trip dresses the rival's bus in its first skin, loaded by name.
        if (const ordered_json* skins = array(kContentFile, party, path, "skins")) {
            // Only the first skin must have a texture. The tests run from left to right, so an
            // empty list, or an entry that is not an object, ends the condition before it is
            // subscripted further.
            if (skins->empty() || !(*skins)[0].is_object() || !(*skins)[0].contains("texture") ||
                !(*skins)[0]["texture"].is_string()) {
                problem(kContentFile, path + ".skins", "no bus skin with a \"texture\" for the rival's bus");
            }
            for (size_t i = 0; i < skins->size(); ++i) {
                const auto& skin = (*skins)[i];
                if (!skin.is_object() || !skin.contains("texture") || !skin["texture"].is_string()) continue;
                const std::string name = skin["texture"].get<std::string>();
                // empty() comes first because front() on an empty string is undefined. "bus/red"
                // passes; "../red", "/red" and a name with a backslash are reported, and so is
                // "a..b", since two dots in a row are refused anywhere in the name.
                if (name.empty() || name.find("..") != std::string::npos || name.front() == '/' || name.find('\\') != std::string::npos) {
                    problem(kContentFile, path + ".skins[" + std::to_string(i) + "].texture", "not a plain resource name");
                }
            }
        }
        const ordered_json* behaviour = object(kContentFile, party, path, "behaviour");
        // visit is null when either behaviour or visitVotes is unusable, so the three numbers are
        // asked for only when there is an object to read them from.
        const ordered_json* visit =
            behaviour ? object(kContentFile, *behaviour, path + ".behaviour", "visitVotes") : nullptr;
        if (visit) {
            for (const char* key : {"odds", "min", "max"})
                number(kContentFile, *visit, path + ".behaviour.visitVotes", key);
        }
    }
    if (!hasDefaultIcon) problem(kContentFile, "parties", "no party has the default icon \"dorvela\"");
    // Has to wait until the loop is done, as the ruling party may be the last one entered in
    // partyTags_. An absent firstRulerParty is reported with the common parameters instead.
    if (c.contains("commonParams") && c["commonParams"].contains("firstRulerParty")) {
        checkPartyTag(kContentFile, "commonParams.firstRulerParty", c["commonParams"]["firstRulerParty"]);
    }
}

// is_string() guards the conversion, which throws for other types. dump() writes any JSON value,
// so a tag of 7 shows as 7 and a text tag keeps its quotes.
void ContentChecker::checkPartyTag(const char* file, const std::string& path, const ordered_json& tag) {
    if (!tag.is_string() || !partyTags_.count(tag.get<std::string>())) {
        problem(file, path, "party tag " + tag.dump() + " is not defined in parties");
    }
}

void ContentChecker::checkLeaders(const ordered_json& c) {
    const ordered_json* leaders = object(kContentFile, c, "", "leaders");
    if (!leaders) return;
    for (const char* tag : {"male", "female", "kavo"}) {
        if (!leaders->contains(tag)) problem(kContentFile, std::string("leaders.") + tag, "missing");
    }
    for (const auto& [tag, leader] : leaders->items()) {
        std::string path = "leaders." + tag;
        text(kContentFile, leader, path, "name");
        text(kContentFile, leader, path, "var");
        // The two self-made leaders are asked for classes instead of a party, and the continue
        // below keeps them from the party test. "kavo" is required too, but is checked like an
        // ordinary leader.
        if (tag == "male" || tag == "female") {
            if (const ordered_json* classes = array(kContentFile, leader, path, "classes");
                classes && classes->empty()) {
                problem(kContentFile, path + ".classes", "a self-made leader needs at least one class");
            }
            continue;
        }
        if (const ordered_json* party = text(kContentFile, leader, path, "party"))
            checkPartyTag(kContentFile, path + ".party", *party);
    }
}

void ContentChecker::checkCustomParty(const ordered_json& c) {
    if (const ordered_json* blocked = object(kContentFile, c, "", "blocked")) {
        array(kContentFile, *blocked, "blocked", "leader");
        array(kContentFile, *blocked, "blocked", "party");
    }
    if (const ordered_json* custom = object(kContentFile, c, "", "customParty")) {
        array(kContentFile, *custom, "customParty", "secondSkins");
    }
    if (const ordered_json* colours = array(kContentFile, c, "", "custom-party-colors")) {
        for (size_t i = 0; i < colours->size(); ++i) {
            const auto& colour = (*colours)[i];
            if (!colour.is_string() || !std::regex_match(colour.get<std::string>(), std::regex("[0-9A-Fa-f]{6}"))) {
                problem(kContentFile, "custom-party-colors[" + std::to_string(i) + "]",
                        "not a six-digit hexadecimal colour");
            }
        }
    }
    const ordered_json* slots = array(kContentFile, c, "", "custom-parties");
    if (!slots) return;
    std::set<std::string> tags;
    for (size_t i = 0; i < slots->size(); ++i) {
        const auto& slot = (*slots)[i];
        std::string path = "custom-parties[" + std::to_string(i) + "]";
        const ordered_json* tag = text(kContentFile, slot, path, "tag");
        if (tag) tags.insert(tag->get<std::string>());
        const ordered_json* items = text(kContentFile, slot, path, "items");
        // items holds the name of a top-level list: "custom-party-icons" passes if c has an array
        // under that key. contains() runs before the subscript, since a const read of an absent
        // key is undefined.
        if (items && !(c.contains(items->get<std::string>()) && c[items->get<std::string>()].is_array())) {
            problem(kContentFile, path + ".items", "names no list " + items->dump());
        }
    }
    // Each of these tags must occur in some slot. They were gathered in a set, so the order of the
    // slots does not matter.
    for (const char* tag : {"colorBgr", "colorLogo", "logo"}) {
        if (!tags.count(tag)) problem(kContentFile, "custom-parties", std::string("no entry with tag \"") + tag + "\"");
    }
}

// For each mini-game, first asks every level for the keys in kLevelKeys and then applies the
// limits of that game. A game without a usable list of levels is skipped, while the others go on.
void ContentChecker::checkLevels(const ordered_json& c) {
    const ordered_json* games = object(kContentFile, c, "", "miniGames");
    if (!games) return;
    for (const char* game : kMiniGames) {
        std::string path = std::string("miniGames.") + game;
        const ordered_json* entry = object(kContentFile, *games, "miniGames", game);
        const ordered_json* levels = entry ? array(kContentFile, *entry, path, "levels") : nullptr;
        if (!levels) continue;
        if (levels->empty()) problem(kContentFile, path + ".levels", "no level");
        for (size_t i = 0; i < levels->size(); ++i) {
            std::string levelPath = path + ".levels[" + std::to_string(i) + "]";
            // at() throws when the game has no entry in kLevelKeys, so a name added to kMiniGames
            // needs its key list there too.
            for (const std::string& key : kLevelKeys.at(game)) number(kContentFile, (*levels)[i], levelPath, key);
        }
        // Recycling a lane around the bus needs three vehicles in it.
        if (std::string(game) == "visit") {
            for (size_t i = 0; i < levels->size(); ++i) {
                const auto& level = (*levels)[i];
                if (level.contains("traffic") && level["traffic"].is_number() && level["traffic"].get<double>() < 3) {
                    problem(kContentFile, path + ".levels[" + std::to_string(i) + "].traffic", "must be at least 3");
                }
            }
        }
        // Counts a game divides by or ends on: none of them may be below one.
        static const std::map<std::string, std::vector<const char*>> kAtLeastOne = {
            {"meeting", {"count", "items"}}, {"law", {"clickCount"}}, {"penalty", {"kicks"}}};
        if (const auto counts = kAtLeastOne.find(game); counts != kAtLeastOne.end()) {
            for (size_t i = 0; i < levels->size(); ++i) {
                const auto& level = (*levels)[i];
                for (const char* key : counts->second) {
                    // kicks is not among the required keys of "penalty", so it may be absent; when
                    // present, 0 or 0.5 is reported and 1 passes.
                    if (level.contains(key) && level[key].is_number() && level[key].get<double>() < 1) {
                        problem(kContentFile, path + ".levels[" + std::to_string(i) + "]." + key, "must be at least 1");
                    }
                }
            }
        }
    }
}

void ContentChecker::checkPolitics(const ordered_json& c) {
    if (const ordered_json* ideology = object(kContentFile, c, "", "ideology")) {
        // The length counts entries of any type; 9 icons are reported and 10 pass. The pictures
        // behind them are looked up later by checkContentAssets.
        if (const ordered_json* icons = array(kContentFile, *ideology, "ideology", "icons");
            icons && icons->size() < kMinIdeologyIcons) {
            problem(kContentFile, "ideology.icons",
                    "has " + std::to_string(icons->size()) + " icons, at least " + std::to_string(kMinIdeologyIcons) +
                        " are needed");
        }
    }
    if (const ordered_json* countries = object(kContentFile, c, "", "countries")) {
        // The id also names the country's picture, which checkContentAssets looks for.
        for (const auto& [key, country] : countries->items()) text(kContentFile, country, "countries." + key, "id");
    }
}

void ContentChecker::checkStoreAndScore(const ordered_json& c) {
    if (const ordered_json* store = object(kContentFile, c, "", "store")) {
        if (const ordered_json* offers = array(kContentFile, *store, "store", "offers")) {
            for (size_t i = 0; i < offers->size(); ++i) {
                std::string path = "store.offers[" + std::to_string(i) + "]";
                for (const char* key : {"tag", "currency", "title", "info", "image", "androidOfferLink"}) {
                    text(kContentFile, (*offers)[i], path, key);
                }
                integer(kContentFile, (*offers)[i], path, "amount");
            }
        }
    }
    if (const ordered_json* score = object(kContentFile, c, "", "scoreData")) {
        // votes and votesBonus have to exist; further entries are optional, but the loop below
        // holds them all to the same two fields.
        for (const char* tag : {"votes", "votesBonus"}) object(kContentFile, *score, "scoreData", tag);
        for (const auto& [tag, entry] : score->items()) {
            number(kContentFile, entry, "scoreData." + tag, "multiplier");
            text(kContentFile, entry, "scoreData." + tag, "title");
        }
    }
}

}  // namespace vorn::tools
