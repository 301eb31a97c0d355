#include "app/autoplay/autoplay_strategy.h"

#include <algorithm>
#include <limits>

#include "base/json_node.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"

namespace vorn {
namespace {

constexpr float kTravelGain = 1.5f;
// The garage's parts are a luxury: bought only with this much left over besides the reserve.
constexpr int kSpareForGarage = 100;
constexpr float kUntriedSuccess = 75.0f;

int limit(const char* key) { return ContentsData::commonParams()[key].i(); }

bool affords(int price) { return CurrentGame::budget() - price >= AutoplayStrategy::reserve(); }

// Our share in the city's latest survey, or in its true votes before any survey.
float ourShare(const JsonNode& city) {
    const std::string party = CurrentGame::partyShortName();
    const JsonNode survey = city["survey"];
    if (survey.isObject() && survey.HasField(party)) return survey[party].n();
    return city["votes"][party].n();
}

int eventsHeld(const JsonNode& city) {
    int held = 0;
    for (const JsonNode& event : city["events"]) held += event["count"].i();
    return held;
}

bool hasOffice(const std::string& city) { return CurrentGame::getCityItems(city, "office").isObject(); }

// The cheapest thing the town square offers us: a building in government, a press
// announcement in opposition.
int cheapestCityItem() {
    const char* key = CurrentGame::iAmTheRuler() ? "price" : "newsPrice";
    int cheapest = std::numeric_limits<int>::max();
    for (const JsonNode& entry : ContentsData::jsonMap()["cityItemsDialog"]) cheapest = std::min(cheapest, entry[key].i());
    return cheapest;
}

int surveyAge(const JsonNode& record, const char* key) {
    const int day = record.HasField(key) ? record[key].i() : ContentsData::commonParams()["totalDays"].i() + 1000;
    return day - Calendar::daysLeft();
}

bool lawPossible() {
    for (const JsonNode& entry : ContentsData::jsonMap()["miniGames"]["law"]["required"]) {
        if (entry.isTrue("type", "room") && CurrentGame::getRoomCount(entry["param"].str()) == 0) return false;
    }
    return Calendar::lawVoteAllowed();
}

}  // namespace

int AutoplayStrategy::reserve() { return 2 * CurrentGame::employeeBudget() + 20; }

int AutoplayStrategy::menuPrice(const std::string& action) {
    for (const JsonNode& entry : ContentsData::jsonMap()["mapMenu"]) {
        if (entry["action"].str() == action) return entry["price"].i();
    }
    return 0;
}

float AutoplayStrategy::cityValue(const std::string& name) {
    const JsonNode city = CurrentGame::Map()[name];
    if (!city.isObject()) return 0.0f;
    const float cap = ContentsData::commonParams()["maxVotesLimit"].n();
    const float room = std::max(0.0f, cap - ourShare(city));
    return city["effect"].n() * room / static_cast<float>(1 + eventsHeld(city));
}

std::string AutoplayStrategy::bestCity() {
    std::string best;
    float bestValue = -1.0f;
    for (const std::string& name : CurrentGame::Map().keys()) {
        const float value = cityValue(name);
        if (value > bestValue) {
            bestValue = value;
            best = name;
        }
    }
    return best;
}

void AutoplayStrategy::noteResult(const std::string& kind, float success) {
    auto& [sum, count] = results_[kind];
    sum += success;
    ++count;
}

bool AutoplayStrategy::worthPlaying(const std::string& kind) const {
    const auto found = results_.find(kind);
    if (found == results_.end()) return true;
    return found->second.first / static_cast<float>(found->second.second) >= 50.0f;
}

float AutoplayStrategy::expectedSuccess(const std::string& kind) const {
    const auto found = results_.find(kind);
    // Before it has played one, a player expects the middle of the good half.
    if (found == results_.end()) return kUntriedSuccess;
    return found->second.first / static_cast<float>(found->second.second);
}

float AutoplayStrategy::votesPerBudget(const std::string& kind) const {
    const JsonNode game = ContentsData::jsonMap()["miniGames"][kind];
    const float price = std::max(1.0f, game["price"].n());
    return game["effect"].n() * (2.0f * expectedSuccess(kind) - 100.0f) / 100.0f / price;
}

bool AutoplayStrategy::firstDebateDue() const {
    const bool debated = std::any_of(tried_.begin(), tried_.end(), [](const std::string& t) { return t.ends_with(":tv"); });
    return !debated && worthPlaying("tv");
}

bool AutoplayStrategy::tried(const std::string& what) const {
    return tried_.count(std::to_string(Calendar::daysLeft()) + ":" + what) > 0;
}

void AutoplayStrategy::markTried(const std::string& what) { tried_.insert(std::to_string(Calendar::daysLeft()) + ":" + what); }

MapPlan AutoplayStrategy::peekOnMap() const {
    using Action = MapBot::Action;
    if (Calendar::daysLeft() <= 0) return {};
    // A fresh national survey first: the targets come from it.
    if (!tried("allSurvey") && surveyAge(CurrentGame::json(), "nationalSurveyLastDay") >= 7 && affords(menuPrice("allSurvey")))
        return {"", Action::NationalSurvey};
    const std::string here = CurrentGame::city();
    const JsonNode city = CurrentGame::Map()[here];
    if (city.isObject()) {
        const bool gamesLeft = CurrentGame::miniGamesPlayedThisDay() < limit("maxMiniGamesPerDay");
        // The event that brings the most votes per budget first, by what it has brought so far.
        std::pair<const char*, Action> events[] = {{"meeting", Action::Meeting}, {"penalty", Action::Penalty}};
        if (votesPerBudget("penalty") > votesPerBudget("meeting")) std::swap(events[0], events[1]);
        for (const auto& [kind, action] : events) {
            if (gamesLeft && !tried(kind) && worthPlaying(kind) && affords(ContentsData::jsonMap()["miniGames"][kind]["price"].i()))
                return {here, action};
        }
        if (!hasOffice(here) && !tried("office") && CurrentGame::buildingsDoneThisDay() < limit("maxBuildingsPerDay") &&
            affords(menuPrice("addPartyOffice")))
            return {here, Action::Office};
        if (!tried("city") && CurrentGame::eventsDoneThisDay() < limit("maxCityEventsPerDay") && affords(cheapestCityItem()))
            return {here, Action::ShowCity};
        if (!tried("survey") && surveyAge(city, "surveyLastDay") >= 5 && affords(menuPrice("survey"))) return {here, Action::Survey};
    }
    // The day's work here is done: on to where the next day's money counts most.
    // The trip costs a day and its fare: only for a city clearly worth more than this one.
    const std::string target = bestCity();
    if (target != here && cityValue(target) >= kTravelGain * cityValue(here) && !tried("travel") &&
        affords(menuPrice("gotoCity")))
        return {target, Action::Travel};
    return {};
}

MapPlan AutoplayStrategy::nextOnMap() {
    const MapPlan plan = peekOnMap();
    switch (plan.action) {
        case MapBot::Action::NationalSurvey: markTried("allSurvey"); break;
        case MapBot::Action::Meeting: markTried("meeting"); break;
        case MapBot::Action::Penalty: markTried("penalty"); break;
        case MapBot::Action::Office: markTried("office"); break;
        case MapBot::Action::ShowCity: markTried("city"); break;
        case MapBot::Action::Survey: markTried("survey"); break;
        case MapBot::Action::Travel: markTried("travel"); break;
        default: break;
    }
    return plan;
}

std::string AutoplayStrategy::roomToBuild() {
    for (const JsonNode& entry : ContentsData::jsonMap()["miniGames"]["law"]["required"]) {
        if (entry.isTrue("type", "room")) return entry["param"].str();
    }
    return {};
}

std::optional<AutoplayStrategy::GarageItem> AutoplayStrategy::garageItem() {
    const JsonNode fitted = CurrentGame::HQ()["garage"]["bus"]["slots"];
    const std::string current = fitted.HasField("engine") ? fitted["engine"].str() : std::string();
    for (const JsonNode& item : ContentsData::json()["garage"]["bus"]["engine"]["items"]) {
        if (item["currency"].str() != "budget" || item["price"].i() <= 0) continue;
        if (item["var"].str() == current) return std::nullopt;
        return GarageItem{"engine", item["var"].str(), item["price"].i()};
    }
    return std::nullopt;
}

std::optional<AutoplayStrategy::GarageItem> AutoplayStrategy::nextGarageBuy() {
    // A bus that arrives late loses the trip's votes: a faster engine, with money to spare.
    const auto part = garageItem();
    if (!part || worthPlaying("road") || tried("garage") || !affords(part->price + kSpareForGarage)) return std::nullopt;
    markTried("garage");
    return part;
}

HqBot::Goal AutoplayStrategy::nextAtHq() {
    if (Calendar::daysLeft() <= 0) return HqBot::Goal::Wait;
    // The room the law needs is worth its price and salary early: a law vote every few days.
    const std::string room = roomToBuild();
    const JsonNode building = ContentsData::json()["HQ"]["buildings"][room];
    if (!room.empty() && building.isObject() && CurrentGame::getRoomCount(room) == 0 && !tried("room") &&
        affords(building["price"].i() + 2 * building["salary"].i())) {
        markTried("room");
        return HqBot::Goal::BuildRoom;
    }

    // The map's work can fill every day of a period: its first debate does not wait for a free one.
    if (firstDebateDue()) {
        markTried("tv");
        return HqBot::Goal::Tv;
    }
    if (peekOnMap().action != MapBot::Action::Back) return HqBot::Goal::Map;
    if (lawPossible() && !tried("law") && worthPlaying("law")) {
        markTried("law");
        return HqBot::Goal::Law;
    }
    // A debate at most every other day; the days between pass plainly.
    const bool debatedYesterday = tried_.count(std::to_string(Calendar::daysLeft() + 1) + ":tv") > 0;
    if (!debatedYesterday && !tried("tv") && worthPlaying("tv")) {
        markTried("tv");
        return HqBot::Goal::Tv;
    }
    // Asked again the same day (a pass that did not go through), it passes again.
    markTried("pass");
    return HqBot::Goal::PassDay;
}

}  // namespace vorn
