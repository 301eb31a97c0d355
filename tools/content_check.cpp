#include "tools/content_check.h"

#include <cmath>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "tools/content_json_reader.h"

namespace vorn::tools {
namespace {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

constexpr const char* kContentFile = "ContentsData.json";
constexpr const char* kMapFile = "Map.json";
constexpr const char* kLangFile = "Lang.json";
constexpr double kShareTolerance = 0.01;
constexpr size_t kMinIdeologyIcons = 10;

const char* const kCommonParams[] = {
    "totalDays", "nextLawDay", "boardDays", "firstElectionYear", "passDayVotesEffect", "maxSaveSlot", "startGold",
    "startBudget", "firstRulerParty", "maxVotesLimit", "surveyVarians", "maxMiniGamesPerDay", "maxBuildingsPerDay",
    "maxCityEventsPerDay", "extraTax", "maxExtraTaxPerOnePeriod", "extraTaxVotesEffect",
    "extraTaxVotesEffectMultiplier", "budgetForAd", "budgetForGold", "infiniteViceRevive", "throwErrorFromWatchAd",
    "maxBusCount", "maxPoliceCount", "maxGuardCount", "resourcesSongs", "startSelectedSong", "slideControllerSense",
    "electionProcessTotalTime", "electionProcessCityChangeTime", "electionProcessTickTime"};

const char* const kContentSections[] = {
    "version", "commonParams", "defaults", "parties", "leaders", "custom-parties", "blocked", "custom-party-colors",
    "custom-party-icons", "customParty", "HQ", "interiors", "garage", "miniGames", "ideology", "countries", "store",
    "scoreData"};

const char* const kMapSections[] = {"version",         "cities",       "cityItems",        "cityItemsEffects",
                                    "cityItemsActions", "cityItemsDialog", "cityEvents",    "cityEventsDialog",
                                    "mapMenu",          "miniGames",    "RandomEvents"};

const char* const kMiniGames[] = {"visit", "meeting", "penalty", "TV", "law", "board"};

// The level keys each mini-game reads.
const std::map<std::string, std::vector<std::string>> kLevelKeys = {
    {"visit", {"traffic", "minAddDist", "maxAddDist", "rivalCount", "time", "taptapAddSpeed", "passRivalAddVotes"}},
    {"meeting", {"count", "items", "speed", "timerMin", "timerMax"}},
    {"penalty", {"direction", "keeperRatio"}},
    {"TV", {"questionCount", "time", "itemVoteInc", "itemVoteDec"}},
    {"law", {"time", "clickCount", "waitMin", "waitMax", "deputyRunDuration", "promterDownTime"}},
    {"board", {"time", "waitMin", "waitMax", "muhalifPoint", "tokmakPoint", "missPoint", "cooldown"}}};

// How many arguments the callers pass with these keys; a text may not use
// more, or it is shown unformatted.
const std::map<std::string, int> kArgumentCounts = {
    {"ARE_YOU_SURE_TO_ADD_FLOOR", 1}, {"ARE_YOU_SURE_TO_BUY_LEADER", 3}, {"CITY_BULDING_NEWSPAPER_INFO", 3},
    {"CITY_BULDING_NEWSPAPER_TITLE", 2}, {"CONVERT_GOLD_TO_BUDGET_MESSAGE", 2}, {"DAYS_LEFT_TO_ELECTION", 2},
    {"DAY_SUMMARY_BUILD_CITY_BUILDING", 2}, {"DAY_SUMMARY_BUILD_CITY_HQ", 1}, {"DAY_SUMMARY_DAYS_LEFT", 1},
    {"DAY_SUMMARY_MEETING_FAIL", 1}, {"DAY_SUMMARY_MEETING_SUCCESS", 1}, {"DAY_SUMMARY_MEETING_VICE_SUCCESS", 1},
    {"DAY_SUMMARY_NEWS_CITY_BUILDING", 2}, {"DAY_SUMMARY_OTHER_PARTY_MEETING", 2}, {"DAY_SUMMARY_PENALTY_FAIL", 1},
    {"DAY_SUMMARY_PENALTY_SUCCESS", 1}, {"DAY_SUMMARY_PENALTY_VICE_SUCCESS", 1}, {"DAY_SUMMARY_VISIT_FAIL", 1},
    {"DAY_SUMMARY_VISIT_SUCCESS", 1}, {"DONATION_MESSAGE", 2}, {"ELECTION_DAY_BALCONY_MESSAGE", 1},
    {"ELECTION_DAY_MESSAGE", 1}, {"ELECTION_PROCESS_BOTTOM_TEXT", 6}, {"ELECTION_WINNER_BOTTOM_TEXT", 2},
    {"EVENT_SUCCESS_PERCENT", 1}, {"EXTRA_TAX_PERIOD_LIMIT_MESSAGE", 1}, {"FLOOD_MESSAGE", 1},
    {"GOTO_CITY_MESSAGE", 1}, {"IAP_GOLD_TITLE", 1}, {"LAW_MESSAGE_NEED_TO_WAIT_DAYS", 1},
    {"LEADER_UNLOCKED_MESSAGE", 1}, {"MAP_SURVEY_PREVIOUS_DAYS_TITLE", 2}, {"MAP_SURVEY_TODAY_TITLE", 1},
    {"MAX_BULDINGS_PER_DAY", 1}, {"MAX_CITY_EVENTS_PER_DAY", 1}, {"MAX_MINI_GAMES_PER_DAY", 1},
    {"MEETING_EVENT_MESSAGE", 1}, {"MEETING_START_MESSAGE", 1}, {"PENALTY_EVENT_MESSAGE", 1}, {"QUAKE_MESSAGE", 1},
    {"SIGNBOARD_HEADQUARTERS", 1}, {"START_PENALTY_MESSAGE", 1}, {"SURVEY_DIALOG_LATEST_TITLE", 1},
    {"SURVEY_DIALOG_PREVIOUS_TITLE", 2}, {"SURVEY_DIALOG_RESULT_INFO", 1}, {"SURVEY_LEAKS_MESSAGE", 2},
    {"SURVEY_MESSAGE", 1}, {"THIS_PERIOD_SUCCESS_SCORE", 1}, {"VOTE_COUNT_FINISHED_MESSAGE", 1},
    {"YOU_HAVE_REACH_MAX_SAVE_SLOT", 1}};

// The placeholder indices a text uses ("{0}", "{1:F2}").
std::set<int> placeholders(const std::string& text) {
    static const std::regex kPlaceholder(R"(\{(\d+)(?::[^}]*)?\})");
    std::set<int> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator(); ++it) {
        found.insert(std::stoi((*it)[1].str()));
    }
    return found;
}

// Members whose text is a language key (a party's "title" and a leader's
// "name" are display texts and are exempt, see collectLanguageKeys).
const std::set<std::string> kKeyFields = {"title", "info", "duty", "message", "unit"};

// The member, or null (which iterates as empty) when absent.
const ordered_json& child(const ordered_json& node, const std::string& key) {
    static const ordered_json kNull;
    return node.is_object() && node.contains(key) ? node[key] : kNull;
}

bool isLanguageKey(const std::string& s) { return std::regex_match(s, std::regex("[A-Z][A-Z0-9_]+")); }

class Checker {
public:
    explicit Checker(const ContentCheckOptions& options) : options_(options) {}

    std::vector<std::string> run() {
        content_ = load(kContentFile);
        map_ = load(kMapFile);
        lang_ = load(kLangFile);
        if (lang_) checkLanguage();
        if (content_) checkContent();
        if (map_) checkMap();
        if (content_ && map_) checkAcross();
        if (map_) checkGeometry();
        if (lang_) checkUsedKeys();
        return problems_;
    }

private:
    std::optional<ordered_json> load(const char* name) {
        JsonReadResult result = readJsonDocument(options_.contentDir / name);
        if (!result.document) {
            problems_.push_back(result.error);
            return std::nullopt;
        }
        if (!result.document->is_object()) {
            problems_.push_back(std::string(name) + ": the document is not a JSON object");
            return std::nullopt;
        }
        return result.document;
    }

    void problem(const char* file, const std::string& path, const std::string& what) {
        problems_.push_back(std::string(file) + ": " + path + ": " + what);
    }

    // Present and of the wanted kind; reports and returns null otherwise.
    const ordered_json* member(const char* file, const ordered_json& node, const std::string& path,
                               const std::string& key, ordered_json::value_t kind) {
        std::string where = path.empty() ? key : path + "." + key;
        if (!node.is_object() || !node.contains(key)) {
            problem(file, where, "missing");
            return nullptr;
        }
        const ordered_json& value = node[key];
        bool ok = kind == ordered_json::value_t::number_float ? value.is_number() : value.type() == kind;
        if (kind == ordered_json::value_t::number_integer) ok = value.is_number_integer();
        if (!ok) {
            problem(file, where, std::string("should be ") + kindName(kind) + ", is " + value.type_name());
            return nullptr;
        }
        return &value;
    }
    static const char* kindName(ordered_json::value_t kind) {
        switch (kind) {
            case ordered_json::value_t::object: return "an object";
            case ordered_json::value_t::array: return "an array";
            case ordered_json::value_t::string: return "a text";
            case ordered_json::value_t::boolean: return "a boolean";
            case ordered_json::value_t::number_integer: return "an integer";
            default: return "a number";
        }
    }
    const ordered_json* object(const char* f, const ordered_json& n, const std::string& p, const std::string& k) {
        return member(f, n, p, k, ordered_json::value_t::object);
    }
    const ordered_json* array(const char* f, const ordered_json& n, const std::string& p, const std::string& k) {
        return member(f, n, p, k, ordered_json::value_t::array);
    }
    const ordered_json* text(const char* f, const ordered_json& n, const std::string& p, const std::string& k) {
        return member(f, n, p, k, ordered_json::value_t::string);
    }
    const ordered_json* number(const char* f, const ordered_json& n, const std::string& p, const std::string& k) {
        return member(f, n, p, k, ordered_json::value_t::number_float);
    }
    const ordered_json* integer(const char* f, const ordered_json& n, const std::string& p, const std::string& k) {
        return member(f, n, p, k, ordered_json::value_t::number_integer);
    }

    void checkLanguage() {
        const ordered_json& lang = *lang_;
        number(kLangFile, lang, "", "version");
        for (const auto& [key, texts] : lang.items()) {
            if (key == "version") continue;
            std::map<std::string, std::set<int>> used;
            for (const char* suffix : {"tr", "en"}) {
                if (!texts.is_object() || !texts.contains(suffix) || !texts[suffix].is_string()) {
                    problem(kLangFile, key, std::string("no \"") + suffix + "\" text");
                    continue;
                }
                const std::string text = texts[suffix].get<std::string>();
                if (text.empty()) problem(kLangFile, key, std::string("empty \"") + suffix + "\" text");
                used[suffix] = placeholders(text);
                auto count = kArgumentCounts.find(key);
                if (count != kArgumentCounts.end() && !used[suffix].empty() && *used[suffix].rbegin() >= count->second) {
                    problem(kLangFile, key + "." + suffix, "uses {" + std::to_string(*used[suffix].rbegin()) + "} but is given " +
                                                               std::to_string(count->second) + " argument(s)");
                }
            }
            if (used.size() == 2 && used["tr"] != used["en"]) problem(kLangFile, key, "\"tr\" and \"en\" use different placeholders");
        }
    }

    void checkContent() {
        const ordered_json& c = *content_;
        for (const char* section : kContentSections) {
            if (!c.contains(section)) problem(kContentFile, section, "missing section");
        }
        if (const ordered_json* common = object(kContentFile, c, "", "commonParams")) {
            for (const char* key : kCommonParams) {
                if (!common->contains(key)) problem(kContentFile, std::string("commonParams.") + key, "missing");
            }
            if (common->contains("maxSaveSlot") && common->at("maxSaveSlot").is_number() &&
                (common->at("maxSaveSlot").get<double>() > 5 || common->at("maxSaveSlot").get<double>() < 1)) {
                problem(kContentFile, "commonParams.maxSaveSlot", "must be 1 to 5: only slots 0 to 4 are saved");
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

    void checkDefaultsAndHq(const ordered_json& c) {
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
                        for (const auto& [id, e] : employees->items()) found = found || e.value("type", "") == type;
                        if (!found) problem(kContentFile, path + ".selectEmployee", "no employee of type \"" + type + "\"");
                    }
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
            if (slots->size() != 4) problem(kContentFile, path + ".slots", "a floor has 4 slots");
            for (const auto& slot : *slots) {
                std::string prefab = slot.value("prefab", "");
                if (buildings && !buildings->contains(prefab)) {
                    problem(kContentFile, path + ".slots", "room kind \"" + prefab + "\" is not in HQ.buildings");
                }
            }
        }
    }

    void checkParties(const ordered_json& c) {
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
                    if (!std::regex_match(value->get<std::string>(), std::regex("[0-9A-Fa-f]{6}"))) {
                        problem(kContentFile, path + "." + colour, "not a six-digit hexadecimal colour");
                    }
                }
            }
            if (const ordered_json* icon = text(kContentFile, party, path, "icon")) {
                hasDefaultIcon = hasDefaultIcon || *icon == "dorvela";
            }
            array(kContentFile, party, path, "songs");
            const ordered_json* behaviour = object(kContentFile, party, path, "behaviour");
            const ordered_json* visit = behaviour ? object(kContentFile, *behaviour, path + ".behaviour", "visitVotes") : nullptr;
            if (visit) {
                for (const char* key : {"odds", "min", "max"}) number(kContentFile, *visit, path + ".behaviour.visitVotes", key);
            }
        }
        if (!hasDefaultIcon) problem(kContentFile, "parties", "no party has the default icon \"dorvela\"");
        if (c.contains("commonParams") && c["commonParams"].contains("firstRulerParty")) {
            checkPartyTag(kContentFile, "commonParams.firstRulerParty", c["commonParams"]["firstRulerParty"]);
        }
    }

    void checkPartyTag(const char* file, const std::string& path, const ordered_json& tag) {
        if (!tag.is_string() || !partyTags_.count(tag.get<std::string>())) {
            problem(file, path, "party tag " + tag.dump() + " is not defined in parties");
        }
    }

    void checkLeaders(const ordered_json& c) {
        const ordered_json* leaders = object(kContentFile, c, "", "leaders");
        if (!leaders) return;
        for (const char* tag : {"male", "female", "kavo"}) {
            if (!leaders->contains(tag)) problem(kContentFile, std::string("leaders.") + tag, "missing");
        }
        for (const auto& [tag, leader] : leaders->items()) {
            std::string path = "leaders." + tag;
            text(kContentFile, leader, path, "name");
            text(kContentFile, leader, path, "var");
            if (tag == "male" || tag == "female") {
                if (const ordered_json* classes = array(kContentFile, leader, path, "classes"); classes && classes->empty()) {
                    problem(kContentFile, path + ".classes", "a self-made leader needs at least one class");
                }
                continue;
            }
            if (const ordered_json* party = text(kContentFile, leader, path, "party")) checkPartyTag(kContentFile, path + ".party", *party);
        }
    }

    void checkCustomParty(const ordered_json& c) {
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
                    problem(kContentFile, "custom-party-colors[" + std::to_string(i) + "]", "not a six-digit hexadecimal colour");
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
            if (items && !(c.contains(items->get<std::string>()) && c[items->get<std::string>()].is_array())) {
                problem(kContentFile, path + ".items", "names no list " + items->dump());
            }
        }
        for (const char* tag : {"colorBgr", "colorLogo", "logo"}) {
            if (!tags.count(tag)) problem(kContentFile, "custom-parties", std::string("no entry with tag \"") + tag + "\"");
        }
    }

    void checkLevels(const ordered_json& c) {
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
                for (const std::string& key : kLevelKeys.at(game)) number(kContentFile, (*levels)[i], levelPath, key);
            }
            if (std::string(game) == "meeting") {
                for (size_t i = 0; i < levels->size(); ++i) {
                    const auto& level = (*levels)[i];
                    for (const char* key : {"count", "items"}) {
                        if (level.contains(key) && level[key].is_number() && level[key].get<double>() < 1) {
                            problem(kContentFile, path + ".levels[" + std::to_string(i) + "]." + key, "must be at least 1");
                        }
                    }
                }
            }
        }
    }

    void checkPolitics(const ordered_json& c) {
        if (const ordered_json* ideology = object(kContentFile, c, "", "ideology")) {
            if (const ordered_json* icons = array(kContentFile, *ideology, "ideology", "icons"); icons && icons->size() < kMinIdeologyIcons) {
                problem(kContentFile, "ideology.icons", "has " + std::to_string(icons->size()) + " icons, at least " +
                                                            std::to_string(kMinIdeologyIcons) + " are needed");
            }
        }
        if (const ordered_json* countries = object(kContentFile, c, "", "countries")) {
            for (const auto& [key, country] : countries->items()) text(kContentFile, country, "countries." + key, "id");
        }
    }

    void checkStoreAndScore(const ordered_json& c) {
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
            for (const char* tag : {"votes", "votesBonus"}) object(kContentFile, *score, "scoreData", tag);
            for (const auto& [tag, entry] : score->items()) {
                number(kContentFile, entry, "scoreData." + tag, "multiplier");
                text(kContentFile, entry, "scoreData." + tag, "title");
            }
        }
    }

    void requireFile(const char* file, const std::string& path, const fs::path& relative) {
        if (!fs::is_regular_file(options_.contentDir / relative)) {
            problem(file, path, "resource " + relative.generic_string() + " does not exist");
        }
    }
    void requirePicture(const char* file, const std::string& path, const std::string& resource) {
        requireFile(file, path, fs::path("assets") / (resource + ".png"));
    }

    void checkContentAssets(const ordered_json& c) {
        if (c.contains("ideology") && c["ideology"].contains("icons") && c["ideology"]["icons"].is_array()) {
            for (const auto& icon : c["ideology"]["icons"]) {
                if (icon.is_string()) requirePicture(kContentFile, "ideology.icons", "Ideology/icons/" + icon.get<std::string>());
            }
        }
        for (const auto& [tag, party] : child(c, "parties").items()) {
            if (!party.contains("icon") || !party["icon"].is_string()) continue;
            requirePicture(kContentFile, "parties." + tag + ".icon", "party-icons/" + party["icon"].get<std::string>());
            requirePicture(kContentFile, "parties." + tag + ".icon", "party-flags/" + party["icon"].get<std::string>());
        }
        for (const auto& slot : child(c, "custom-parties")) {
            if (slot.value("type", "") != "logo" || !slot.contains("items") || !slot["items"].is_string()) continue;
            std::string list = slot["items"].get<std::string>();
            for (const auto& name : child(c, list)) {
                if (name.is_string()) requirePicture(kContentFile, list, list + "/" + name.get<std::string>());
            }
        }
        for (const auto& [key, country] : child(c, "countries").items()) {
            if (country.contains("id") && country["id"].is_string()) {
                requirePicture(kContentFile, "countries." + key + ".id", "Countries/" + country["id"].get<std::string>());
            }
        }
        if (c.contains("HQ") && c["HQ"].contains("buildings") && c["HQ"]["buildings"].is_object()) {
            for (const auto& [kind, room] : c["HQ"]["buildings"].items()) {
                if (room.contains("thumb") && room["thumb"].is_string()) {
                    requirePicture(kContentFile, "HQ.buildings." + kind + ".thumb", "BuildingHq/thumbs/" + room["thumb"].get<std::string>());
                }
                for (const auto& button : child(room, "menu")) {
                    if (button.contains("icon") && button["icon"].is_string()) {
                        requirePicture(kContentFile, "HQ.buildings." + kind + ".menu", "menuHqSprites/" + button["icon"].get<std::string>());
                    }
                }
            }
        }
        checkGaragePictures(c);
        checkInteriorPictures(c);
        for (const auto& [tag, party] : child(c, "parties").items()) {
            for (const auto& skin : child(party, "skins")) {
                if (skin.contains("texture") && skin["texture"].is_string()) {
                    requirePicture(kContentFile, "parties." + tag + ".skins", "party-bus-skins/" + skin["texture"].get<std::string>());
                }
            }
        }
        for (const auto& texture : child(child(c, "customParty"), "secondSkins")) {
            if (texture.is_string()) requirePicture(kContentFile, "customParty.secondSkins", texture.get<std::string>());
        }
        checkColourTables(c);
        checkSongs(c);
    }

    static std::string textOf(const ordered_json& node, const char* key) {
        return node.is_object() && node.contains(key) && node[key].is_string() ? node[key].get<std::string>() : "";
    }

    // The picture a garage button shows, by the garage menu's rule.
    void checkGarageItem(const std::string& path, const ordered_json& category, const ordered_json& item) {
        std::string folder = textOf(category, "resourceFolder");
        bool thumbs = category.value("thumbs", false);
        if (std::string texture = textOf(item, "texture"); !texture.empty()) {
            requirePicture(kContentFile, path, folder + texture);
            if (thumbs) requirePicture(kContentFile, path, folder + texture + "_thumb");
        } else if (std::string prefab = textOf(item, "prefab"); !prefab.empty()) {
            requirePicture(kContentFile, path, folder + prefab + "_thumb");
        } else if (std::string action = textOf(item, "action"); !action.empty()) {
            requirePicture(kContentFile, path, folder + action);
        }
    }

    void checkGaragePictures(const ordered_json& c) {
        for (const auto& [name, category] : child(child(c, "garage"), "bus").items()) {
            std::string path = "garage.bus." + name;
            for (const auto& item : child(category, "items")) checkGarageItem(path, category, item);
            std::string list = textOf(category, "overrideItems");
            if (list.empty()) continue;
            for (const auto& [tag, party] : child(c, "parties").items()) {
                if (!party.contains(list)) {
                    problem(kContentFile, "parties." + tag + "." + list, "missing: garage category \"" + name + "\" takes its items from it");
                    continue;
                }
                for (const auto& item : party[list]) checkGarageItem("parties." + tag + "." + list, category, item);
            }
        }
    }

    // The picture a furniture button shows, by the furniture menu's rule.
    void checkInteriorPictures(const ordered_json& c) {
        for (const auto& [room, categories] : child(c, "interiors").items()) {
            for (const auto& [id, category] : categories.items()) {
                std::string path = "interiors." + room + "." + id;
                for (const auto& item : child(category, "items")) {
                    std::string texture = textOf(item, "texture");
                    if (!texture.empty()) requirePicture(kContentFile, path, texture);
                    if (std::string thumb = textOf(item, "thumb"); !thumb.empty()) {
                        requirePicture(kContentFile, path, thumb);
                    } else if (!texture.empty()) {
                        if (category.value("thumbs", false)) requirePicture(kContentFile, path, texture + "_thumb");
                    } else if (std::string prefab = textOf(item, "prefab"); !prefab.empty()) {
                        requirePicture(kContentFile, path, prefab + "_thumb");
                    }
                }
            }
        }
    }

    // Colour tables named by the leaders' categories and wardrobe items.
    void checkColourTables(const ordered_json& c) {
        auto require = [&](const std::string& path, const std::string& names) {
            std::stringstream list(names);
            for (std::string name; std::getline(list, name, ',');) {
                name.erase(0, name.find_first_not_of(' '));
                name.erase(name.find_last_not_of(' ') + 1);
                if (!name.empty()) requireFile(kContentFile, path, fs::path("assets/ColorTables") / (name + ".json"));
            }
        };
        for (const auto& [tag, leader] : child(c, "leaders").items()) {
            for (const auto& cls : child(leader, "classes")) {
                for (const auto& [key, category] : child(cls, "categories").items()) {
                    std::string path = "leaders." + tag + ".categories." + key;
                    require(path, textOf(category, "colorTable"));
                    for (const auto& item : child(category, "items")) require(path, textOf(item, "colorTable"));
                }
            }
        }
    }

    void checkSongs(const ordered_json& c) {
        std::set<std::string> resourceSongs;
        const ordered_json& common = child(c, "commonParams");
        for (const auto& song : child(common, "resourcesSongs")) {
            if (!song.is_string()) continue;
            resourceSongs.insert(song.get<std::string>());
            requireFile(kContentFile, "commonParams.resourcesSongs", fs::path("assets/songs") / (song.get<std::string>() + ".ogg"));
        }
        if (common.contains("startSelectedSong") && common["startSelectedSong"].is_string() &&
            !resourceSongs.count(common["startSelectedSong"].get<std::string>())) {
            problem(kContentFile, "commonParams.startSelectedSong", "must be one of resourcesSongs, a new game cannot download it first");
        }
        auto checkList = [&](const std::string& path, const ordered_json& songs) {
            for (const auto& song : songs) {
                if (!song.contains("var") || !song["var"].is_string()) {
                    problem(kContentFile, path, "a song without \"var\"");
                    continue;
                }
                std::string var = song["var"].get<std::string>();
                if (!resourceSongs.count(var)) requireFile(kContentFile, path, fs::path("mp3") / (var + ".mp3"));
            }
        };
        for (const auto& [tag, party] : child(c, "parties").items()) {
            checkList("parties." + tag + ".songs", child(party, "songs"));
        }
        checkList("customParty.songs", child(child(c, "customParty"), "songs"));
    }

    void checkMap() {
        const ordered_json& m = *map_;
        for (const char* section : kMapSections) {
            if (!m.contains(section)) problem(kMapFile, section, "missing section");
        }
        checkCities(m);
        const ordered_json* items = object(kMapFile, m, "", "cityItems");
        if (items && !items->contains("office")) problem(kMapFile, "cityItems.office", "missing");
        const ordered_json* effects = object(kMapFile, m, "", "cityItemsEffects");
        if (items && effects) {
            for (const auto& [name, item] : items->items()) {
                std::string path = "cityItemsEffects." + name;
                if (!effects->contains(name)) {
                    problem(kMapFile, path, "missing for the city item \"" + name + "\"");
                    continue;
                }
                for (const char* tag : {"votes", "budget"}) array(kMapFile, (*effects)[name], path, tag);
            }
        }
        if (const ordered_json* dialog = array(kMapFile, m, "", "cityItemsDialog")) {
            for (size_t i = 0; i < dialog->size(); ++i) {
                std::string path = "cityItemsDialog[" + std::to_string(i) + "]";
                const ordered_json* name = text(kMapFile, (*dialog)[i], path, "name");
                integer(kMapFile, (*dialog)[i], path, "slotType");
                if (name && items && !items->contains(name->get<std::string>())) {
                    problem(kMapFile, path + ".name", "\"" + name->get<std::string>() + "\" is not in cityItems");
                }
            }
        }
        object(kMapFile, m, "", "cityItemsActions");
        if (const ordered_json* events = object(kMapFile, m, "", "cityEvents")) {
            for (const char* e : {"meeting", "penalty", "visit"}) {
                if (const ordered_json* event = object(kMapFile, *events, "cityEvents", e)) text(kMapFile, *event, std::string("cityEvents.") + e, "name");
            }
        }
        const ordered_json* games = object(kMapFile, m, "", "miniGames");
        if (games) {
            for (const char* game : kMiniGames) {
                std::string path = std::string("miniGames.") + game;
                const ordered_json* entry = object(kMapFile, *games, "miniGames", game);
                if (!entry) continue;
                number(kMapFile, *entry, path, "effect");
                array(kMapFile, *entry, path, "required");
            }
            for (const char* game : {"meeting", "penalty", "TV"}) {
                if (games->contains(game)) object(kMapFile, (*games)[game], std::string("miniGames.") + game, "vice");
            }
            for (const char* game : {"meeting", "penalty"}) {
                if (!games->contains(game)) continue;
                integer(kMapFile, (*games)[game], std::string("miniGames.") + game, "price");
                text(kMapFile, (*games)[game], std::string("miniGames.") + game, "currency");
            }
            if (games->contains("visit")) object(kMapFile, (*games)["visit"], "miniGames.visit", "plane");
        }
        if (const ordered_json* dialog = array(kMapFile, m, "", "cityEventsDialog")) {
            for (size_t i = 0; i < dialog->size(); ++i) {
                std::string path = "cityEventsDialog[" + std::to_string(i) + "]";
                const ordered_json* name = text(kMapFile, (*dialog)[i], path, "name");
                if (name && games && !(games->contains(name->get<std::string>()) && (*games)[name->get<std::string>()].contains("price"))) {
                    problem(kMapFile, path + ".name", "\"" + name->get<std::string>() + "\" has no priced miniGames entry");
                }
                if (const ordered_json* icon = text(kMapFile, (*dialog)[i], path, "icon")) requirePicture(kMapFile, path + ".icon", icon->get<std::string>());
            }
        }
        if (const ordered_json* menu = array(kMapFile, m, "", "mapMenu")) {
            for (size_t i = 0; i < menu->size(); ++i) {
                std::string path = "mapMenu[" + std::to_string(i) + "]";
                const auto& entry = (*menu)[i];
                text(kMapFile, entry, path, "title");
                if (const ordered_json* needs = array(kMapFile, entry, path, "needs")) {
                    for (const auto& tag : *needs) {
                        static const std::set<std::string> kTags = {"allCities", "city", "here", "far", "office", "noOffice"};
                        if (!tag.is_string() || !kTags.count(tag.get<std::string>())) problem(kMapFile, path + ".needs", "unknown tag " + tag.dump());
                    }
                }
                if (entry.contains("icon") && entry["icon"].is_string()) requirePicture(kMapFile, path + ".icon", entry["icon"].get<std::string>());
            }
        }
        checkRandomEvents(m);
    }

    void checkCities(const ordered_json& m) {
        const ordered_json* cities = object(kMapFile, m, "", "cities");
        if (!cities) return;
        for (const auto& [key, city] : cities->items()) {
            std::string path = "cities." + key;
            cityNames_.insert(key);
            if (const ordered_json* name = text(kMapFile, city, path, "name"); name && *name != key) {
                problem(kMapFile, path + ".name", "must equal the city key");
            }
            if (const ordered_json* pop = integer(kMapFile, city, path, "pop"); pop && pop->get<long long>() <= 0) {
                problem(kMapFile, path + ".pop", "must be positive");
            }
            for (const char* key2 : {"road", "level"}) {
                if (const ordered_json* v = integer(kMapFile, city, path, key2); v && v->get<long long>() < 1) {
                    problem(kMapFile, path + "." + key2, "must be 1 or more");
                }
            }
            if (city.contains("level") && city["level"].is_number_integer()) maxLevel_ = std::max(maxLevel_, city["level"].get<long long>());
            const ordered_json* votes = object(kMapFile, city, path, "votes");
            if (!votes) continue;
            double sum = 0;
            for (const auto& [tag, share] : votes->items()) {
                if (!share.is_number()) {
                    problem(kMapFile, path + ".votes." + tag, "share is not a number");
                    continue;
                }
                sum += share.get<double>();
                voteTags_[tag].push_back(key);
            }
            if (std::fabs(sum - 100) > kShareTolerance) {
                std::ostringstream s;
                s << "shares sum to " << sum << ", not 100";
                problem(kMapFile, path + ".votes", s.str());
            }
        }
    }

    void checkRandomEvents(const ordered_json& m) {
        const ordered_json* random = object(kMapFile, m, "", "RandomEvents");
        if (!random) return;
        number(kMapFile, *random, "RandomEvents", "dailyOdds");
        const ordered_json* events = array(kMapFile, *random, "RandomEvents", "events");
        if (!events) return;
        std::set<std::string> kinds;
        for (size_t i = 0; i < events->size(); ++i) {
            const auto& event = (*events)[i];
            std::string path = "RandomEvents.events[" + std::to_string(i) + "]";
            integer(kMapFile, event, path, "oddsMultiplier");
            const ordered_json* action = text(kMapFile, event, path, "action");
            if (action) kinds.insert(action->get<std::string>());
            if (const ordered_json* image = text(kMapFile, event, path, "image")) {
                requirePicture(kMapFile, path + ".image", "RandomEventIcons/" + image->get<std::string>());
            }
            if (action && *action == "donation") {
                integer(kMapFile, event, path, "minBudget");
                integer(kMapFile, event, path, "maxBudget");
            }
            if (const ordered_json* selections = array(kMapFile, event, path, "selections")) {
                for (size_t s = 0; s < selections->size(); ++s) {
                    std::string spath = path + ".selections[" + std::to_string(s) + "]";
                    text(kMapFile, (*selections)[s], spath, "title");
                    text(kMapFile, (*selections)[s], spath, "action");
                    if ((*selections)[s].contains("price")) text(kMapFile, (*selections)[s], spath, "currency");
                }
            }
        }
        for (const char* kind : {"donation", "surveyLeaks", "quake", "flood"}) {
            if (!kinds.count(kind)) problem(kMapFile, "RandomEvents.events", std::string("no \"") + kind + "\" event");
        }
    }

    void checkAcross() {
        for (const auto& [tag, cities] : voteTags_) {
            if (!partyTags_.count(tag)) problem(kMapFile, "cities." + cities.front() + ".votes." + tag, "party tag \"" + tag + "\" is not defined in " + kContentFile);
        }
        for (const auto& [tag, party] : child(*content_, "parties").items()) {
            const ordered_json& visit = child(child(party, "behaviour"), "visitVotes");
            for (const auto& city : child(visit, "cities")) {
                if (!city.is_string() || !cityNames_.count(city.get<std::string>())) {
                    problem(kContentFile, "parties." + tag + ".behaviour.visitVotes.cities", "unknown city " + city.dump());
                }
            }
        }
        const ordered_json& games = child(*content_, "miniGames");
        const ordered_json& levels = child(child(games, "visit"), "levels");
        if (levels.is_array() && static_cast<long long>(levels.size()) < maxLevel_) {
            problem(kContentFile, "miniGames.visit.levels", "has " + std::to_string(levels.size()) + " levels, the map's cities go up to level " + std::to_string(maxLevel_));
        }
        const ordered_json& buildings = child(child(*content_, "HQ"), "buildings");
        for (const auto& [game, entry] : child(*map_, "miniGames").items()) {
            for (const auto& requirement : child(entry, "required")) {
                if (requirement.value("type", "") == "room" && !(buildings.is_object() && buildings.contains(requirement.value("param", "")))) {
                    problem(kMapFile, "miniGames." + game + ".required", "room kind \"" + requirement.value("param", "") + "\" is not in HQ.buildings");
                }
            }
        }
    }

    // The 3D map needs an outline for every city, and nothing else.
    void checkGeometry() {
        const fs::path file = options_.contentDir / "geometry" / "provinces.json";
        if (!fs::exists(file)) return;
        JsonReadResult result = readJsonDocument(file);
        if (!result.document) {
            problems_.push_back("geometry/" + result.error);
            return;
        }
        const ordered_json& provinces = child(*result.document, "provinces");
        for (const std::string& city : cityNames_) {
            if (!provinces.contains(city)) problems_.push_back("geometry/provinces.json: provinces: no outline for the city " + city);
        }
        for (const auto& [key, province] : provinces.items()) {
            if (!cityNames_.count(key)) problems_.push_back("geometry/provinces.json: provinces." + key + ": not a city of " + kMapFile);
            if (child(province, "triangles").empty()) problems_.push_back("geometry/provinces.json: provinces." + key + ": no triangles");
        }
    }

    // Language keys named by the documents, with where each was seen.
    void collectLanguageKeys(const char* file, const ordered_json& node, const std::string& path,
                             std::map<std::string, std::string>& keys) {
        if (node.is_object()) {
            for (const auto& [key, value] : node.items()) {
                std::string child = path.empty() ? key : path + "." + key;
                bool displayText = (key == "title" && path.rfind("parties.", 0) == 0 && std::count(path.begin(), path.end(), '.') == 1);
                bool roomName = key == "name" && path.rfind("HQ.buildings.", 0) == 0;
                if (value.is_string() && (kKeyFields.count(key) || roomName) && !displayText && isLanguageKey(value.get<std::string>())) {
                    keys.emplace(value.get<std::string>(), std::string(file) + ": " + child);
                }
                if (file == std::string(kMapFile) && path.empty() && key == "cities") continue;
                collectLanguageKeys(file, value, child, keys);
            }
        } else if (node.is_array()) {
            for (size_t i = 0; i < node.size(); ++i) collectLanguageKeys(file, node[i], path + "[" + std::to_string(i) + "]", keys);
        }
    }

    void checkUsedKeys() {
        std::map<std::string, std::string> keys;
        if (content_) collectLanguageKeys(kContentFile, *content_, "", keys);
        if (map_) collectLanguageKeys(kMapFile, *map_, "", keys);
        if (!options_.sourcesDir.empty()) scanSources(keys);
        for (const auto& [key, where] : keys) {
            if (!lang_->contains(key)) problems_.push_back(where + ": language key \"" + key + "\" has no text in " + kLangFile);
        }
    }

    void scanSources(std::map<std::string, std::string>& keys) {
        static const std::set<std::string> kSkipped = {".git", "tests", "content", "third_party", "node_modules"};
        std::error_code error;
        fs::recursive_directory_iterator it(options_.sourcesDir, fs::directory_options::skip_permission_denied, error);
        if (error) {
            problems_.push_back("sources: cannot read " + options_.sourcesDir.string() + ": " + error.message());
            return;
        }
        for (; it != fs::recursive_directory_iterator(); it.increment(error)) {
            std::string name = it->path().filename().string();
            if (it->is_directory()) {
                if (kSkipped.count(name) || name.rfind("build", 0) == 0) it.disable_recursion_pending();
                continue;
            }
            std::string ext = it->path().extension().string();
            if (ext != ".cpp" && ext != ".h" && ext != ".hpp") continue;
            std::ifstream in(it->path(), std::ios::binary);
            std::stringstream buffer;
            buffer << in.rdbuf();
            for (const std::string& key : languageKeysInSource(buffer.str())) {
                keys.emplace(key, fs::relative(it->path(), options_.sourcesDir).generic_string());
            }
        }
    }

    ContentCheckOptions options_;
    std::optional<ordered_json> content_, map_, lang_;
    std::vector<std::string> problems_;
    std::set<std::string> partyTags_, cityNames_;
    std::map<std::string, std::vector<std::string>> voteTags_;
    long long maxLevel_ = 0;
};

}  // namespace

std::vector<std::string> languageKeysInSource(const std::string& source) {
    static const std::regex kLookup(
        R"re((?:\bLang::text|\blang|\bMessageDialog::show|\bask|\blangTag)\s*\(\s*"([A-Z][A-Z0-9_]*)")re");
    std::vector<std::string> keys;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), kLookup); it != std::sregex_iterator(); ++it) {
        keys.push_back((*it)[1].str());
    }
    return keys;
}

std::vector<std::string> checkContent(const ContentCheckOptions& options) { return Checker(options).run(); }

}  // namespace vorn::tools
