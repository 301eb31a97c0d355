// Rules for the map document and the province geometry.
#include <cmath>
#include <sstream>

#include "tools/content_checker.h"
#include "tools/content_json_reader.h"

namespace vorn::tools {

using nlohmann::ordered_json;
namespace fs = std::filesystem;

namespace {

// Checks the map document, then its ties to the content document and to the province outlines.
// checkMapDocument tests the sections, and on the way checkCities fills cityNames_, voteTags_ and
// maxLevel_. checkAcross compares these with the content document and its party tags, so both
// document checks must have run before it; checkGeometry compares cityNames_ with the outlines and
// needs only the map's. A breach is recorded and the checks go on.
constexpr double kShareTolerance = 0.01;

const char* const kMapSections[] = {"version",          "cities",          "cityItems",   "cityItemsEffects",
                                    "cityItemsActions", "cityItemsDialog", "cityEvents",  "cityEventsDialog",
                                    "mapMenu",          "miniGames",       "RandomEvents"};

}  // namespace

// map_ must point at a loaded document. Where a block refers to another section, such as the
// dialog entries to cityItems, the pointer to that section is fetched first and the reference is
// tested only when it is not null.
void ContentChecker::checkMapDocument() {
    const ordered_json& m = *map_;
    for (const char* section : kMapSections) {
        if (!m.contains(section)) problem(kMapFile, section, "missing section");
    }
    checkCities(m);
    const ordered_json* items = object(kMapFile, m, "", "cityItems");
    if (items && !items->contains("office")) problem(kMapFile, "cityItems.office", "missing");
    const ordered_json* effects = object(kMapFile, m, "", "cityItemsEffects");
    if (items && effects) {
        // Runs over cityItems, so the rule goes one way: each item needs an effects entry. The
        // continue below keeps an absent key from being subscripted.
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
            // The wallet buys only what carries both; a free building says "price": 0.
            integer(kMapFile, (*dialog)[i], path, "price");
            text(kMapFile, (*dialog)[i], path, "currency");
            // Without a usable cityItems every name would look unknown, so the lookup is left out
            // in that case.
            if (name && items && !items->contains(name->get<std::string>())) {
                problem(kMapFile, path + ".name", "\"" + name->get<std::string>() + "\" is not in cityItems");
            }
        }
    }
    if (const ordered_json* actions = object(kMapFile, m, "", "cityItemsActions")) {
        for (const auto& [name, entry] : actions->items()) {
            const ordered_json& list = child(entry, "actions");
            for (size_t i = 0; i < list.size(); ++i) {
                std::string path = "cityItemsActions." + name + ".actions[" + std::to_string(i) + "]";
                integer(kMapFile, list[i], path, "price");
                text(kMapFile, list[i], path, "currency");
            }
        }
    }
    if (const ordered_json* events = object(kMapFile, m, "", "cityEvents")) {
        for (const char* e : {"meeting", "penalty", "visit"}) {
            if (const ordered_json* event = object(kMapFile, *events, "cityEvents", e))
                text(kMapFile, *event, std::string("cityEvents.") + e, "name");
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
            // The named entry must exist in miniGames and carry a price: with an empty "visit"
            // object there, a dialog entry named "visit" is reported. Only the presence of the
            // price is tested at this point.
            if (name && games &&
                !(games->contains(name->get<std::string>()) && (*games)[name->get<std::string>()].contains("price"))) {
                problem(kMapFile, path + ".name", "\"" + name->get<std::string>() + "\" has no priced miniGames entry");
            }
            // The icon holds its whole path below assets, as no folder is added, unlike the random
            // event images.
            if (const ordered_json* icon = text(kMapFile, (*dialog)[i], path, "icon"))
                requirePicture(kMapFile, path + ".icon", icon->get<std::string>());
        }
    }
    if (const ordered_json* menu = array(kMapFile, m, "", "mapMenu")) {
        for (size_t i = 0; i < menu->size(); ++i) {
            std::string path = "mapMenu[" + std::to_string(i) + "]";
            const auto& entry = (*menu)[i];
            text(kMapFile, entry, path, "title");
            if (const ordered_json* needs = array(kMapFile, entry, path, "needs")) {
                for (const auto& tag : *needs) {
                    // The tags an entry may list in needs. dump() in the message shows values of
                    // any type, so a number in the list is named as well.
                    static const std::set<std::string> kTags = {"allCities", "city",   "here",
                                                                "far",       "office", "noOffice"};
                    if (!tag.is_string() || !kTags.count(tag.get<std::string>()))
                        problem(kMapFile, path + ".needs", "unknown tag " + tag.dump());
                }
            }
            if (entry.contains("icon") && entry["icon"].is_string())
                requirePicture(kMapFile, path + ".icon", entry["icon"].get<std::string>());
            // The map leaves out an entry whose action it does not know.
            static const std::set<std::string> kActions = {"allSurvey", "survey",         "showCity",
                                                           "cityEvents", "addPartyOffice", "gotoCity"};
            // An entry may leave out action, but one that is present has to be in kActions, so a
            // new map action must be added to that set before a map document can use it.
            if (entry.contains("action") && (!entry["action"].is_string() || !kActions.count(entry["action"].get<std::string>())))
                problem(kMapFile, path + ".action", "unknown action " + entry["action"].dump());
            if (entry.contains("price") && !entry["price"].is_number())
                problem(kMapFile, path + ".price", "must be a number");
        }
    }
    checkRandomEvents(m);
}

// Reads each city and also gathers what later checks use: the city names, the highest level and,
// for each party tag, the cities that give it a share.
void ContentChecker::checkCities(const ordered_json& m) {
    const ordered_json* cities = object(kMapFile, m, "", "cities");
    if (!cities) return;
    for (const auto& [key, city] : cities->items()) {
        std::string path = "cities." + key;
        // Entered before the tests, so a city with errors still counts as known to checkAcross and
        // checkGeometry.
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
        if (city.contains("level") && city["level"].is_number_integer())
            maxLevel_ = std::max(maxLevel_, city["level"].get<long long>());
        const ordered_json* votes = object(kMapFile, city, path, "votes");
        if (!votes) continue;
        double sum = 0;
        for (const auto& [tag, share] : votes->items()) {
            // A share that is not a number adds nothing to the sum and leaves this city out of
            // voteTags_ for that tag. If the other shares do not reach 100 by themselves, the sum
            // is reported as well.
            if (!share.is_number()) {
                problem(kMapFile, path + ".votes." + tag, "share is not a number");
                continue;
            }
            sum += share.get<double>();
            voteTags_[tag].push_back(key);
        }
        // Decimal shares need not add up to exactly 100 in floating point, so a small gap is
        // accepted. Three shares of 33.3 give 99.9, which is 0.1 off and reported; 99.995 passes.
        // The stream prints 99.9 without the trailing zeros that std::to_string would add.
        if (std::fabs(sum - 100) > kShareTolerance) {
            std::ostringstream s;
            s << "shares sum to " << sum << ", not 100";
            problem(kMapFile, path + ".votes", s.str());
        }
    }
}

// Tests each event by itself and gathers the action kinds, because the rule that four kinds must
// occur can be judged only after the last event.
void ContentChecker::checkRandomEvents(const ordered_json& m) {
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
                // A selection may be free, but once it names a price it needs a currency to go
                // with it.
                if ((*selections)[s].contains("price")) text(kMapFile, (*selections)[s], spath, "currency");
            }
        }
    }
    for (const char* kind : {"donation", "surveyLeaks", "quake", "flood"}) {
        if (!kinds.count(kind)) problem(kMapFile, "RandomEvents.events", std::string("no \"") + kind + "\" event");
    }
}

// Needs partyTags_, voteTags_, cityNames_ and maxLevel_ filled by the two document checks; run
// earlier, it would find no cities and report known ones as unknown.
void ContentChecker::checkAcross() {
    // An undefined tag is reported once, with the first city that uses it, and not once per city.
    // front() is valid because a tag enters voteTags_ only together with a city.
    for (const auto& [tag, cities] : voteTags_) {
        if (!partyTags_.count(tag))
            problem(kMapFile, "cities." + cities.front() + ".votes." + tag,
                    "party tag \"" + tag + "\" is not defined in " + kContentFile);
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
    // With 3 visit levels and a city of level 4 this is reported; 4 levels pass. The cast keeps
    // the comparison signed, and is_array() leaves out an unusable list, which is the concern of
    // checkLevels.
    if (levels.is_array() && static_cast<long long>(levels.size()) < maxLevel_) {
        problem(kContentFile, "miniGames.visit.levels",
                "has " + std::to_string(levels.size()) + " levels, the map's cities go up to level " +
                    std::to_string(maxLevel_));
    }
    const ordered_json& buildings = child(child(*content_, "HQ"), "buildings");
    for (const auto& [game, entry] : child(*map_, "miniGames").items()) {
        for (const auto& requirement : child(entry, "required")) {
            // Only requirements of type "room" name a room kind; other types are passed over. When
            // HQ.buildings is unusable, each room requirement is reported.
            if (requirement.value("type", "") == "room" &&
                !(buildings.is_object() && buildings.contains(requirement.value("param", "")))) {
                problem(kMapFile, "miniGames." + game + ".required",
                        "room kind \"" + requirement.value("param", "") + "\" is not in HQ.buildings");
            }
        }
    }
}

void ContentChecker::checkGeometry() {
    const fs::path file = options_.contentDir / "geometry" / "provinces.json";
    // The outlines are optional: with no file there is nothing to compare and no problem is
    // reported.
    if (!fs::exists(file)) return;
    JsonReadResult result = readJsonDocument(file);
    // A result without a document carries its reason in error. The check ends there, as there are
    // no outlines to compare with the cities.
    if (!result.document) {
        problems_.push_back("geometry/" + result.error);
        return;
    }
    const ordered_json& provinces = child(*result.document, "provinces");
    // The comparison goes both ways: this loop finds cities without an outline, the next one
    // outlines without a city. The names must match exactly.
    for (const std::string& city : cityNames_) {
        if (!provinces.contains(city))
            problems_.push_back("geometry/provinces.json: provinces: no outline for the city " + city);
    }
    for (const auto& [key, province] : provinces.items()) {
        if (!cityNames_.count(key))
            problems_.push_back("geometry/provinces.json: provinces." + key + ": not a city of " + kMapFile);
        // Tested even for an outline that belongs to no city, so one entry can give two reports.
        if (child(province, "triangles").empty())
            problems_.push_back("geometry/provinces.json: provinces." + key + ": no triangles");
    }
}

}  // namespace vorn::tools
