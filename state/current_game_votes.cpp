// The per-city vote model inside the game document: building it, moving shares, surveys,
// the player's buildings and events in a city, and the choice of a rival's next city.
#include <algorithm>
#include <unordered_set>
#include <vector>

#include "engine/core/random.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/vote_index.h"

namespace vorn {

namespace {

void setNumber(JsonNode& node, float value) { node.setNumber(value); }

float maxVotesLimit() { return ContentsData::json()["commonParams"]["maxVotesLimit"].n(); }

// A share that already stands above the cap (a rival's visit, a lowered cap) has no room to
// grow: a gain must never pull it down.
float roomFor(float votes, float share, float limit) { return votes > 0.0f ? std::max(limit - share, 0.0f) : share; }

// The vote change of one party in one city, by name: for a city that lacks some party's
// member, which the index does not cover.
void addVotesByName(const JsonNode& cityRecord, std::string_view party, float votes, float effect, float limit) {
    JsonNode cityVotes = cityRecord["votes"];
    JsonNode national = CurrentGame::parties()["votes"];
    const float weight = cityRecord["effect"].n();
    const float s = cityVotes[party].n();
    const float room = roomFor(votes, s, limit);
    const float delta = room * votes * 0.01f * effect * 0.01f;
    cityVotes.AddValue(party, delta);
    national.AddValue(party, delta * weight);
    if (s == 100.0f) return;
    for (auto it = cityVotes.begin(); it != cityVotes.end(); ++it) {
        if (it.key() == party) continue;
        const std::string other(it.key());
        const float change = -(delta * (*it).n()) / (100.0f - s);
        cityVotes.AddValue(other, change);
        national.AddValue(other, change * weight);
    }
    VoteIndex::invalidate();
}

void addVotesIndexed(VoteIndex& index, VoteIndex::City& city, int party, float votes, float effect, float limit) {
    JsonNode& own = city.shares[party];
    const float s = own.n();
    const float room = roomFor(votes, s, limit);
    const float delta = room * votes * 0.01f * effect * 0.01f;
    setNumber(own, s + delta);
    setNumber(index.national[party], index.national[party].n() + delta * city.effect);
    // With the whole city in one party's hand there is nothing to hand out.
    if (s == 100.0f) return;
    const float rest = 100.0f - s;
    for (std::size_t q = 0; q < city.shares.size(); ++q) {
        if (static_cast<int>(q) == party) continue;
        JsonNode& share = city.shares[q];
        const float change = -(delta * share.n()) / rest;
        setNumber(share, share.n() + change);
        setNumber(index.national[q], index.national[q].n() + change * city.effect);
    }
}

// Returns false when the change went by name, which leaves the index to be rebuilt.
bool addVotesInCity(VoteIndex& index, VoteIndex::City& city, std::string_view party, float votes, float effect,
                    float limit) {
    const int position = index.partyIndex(party);
    // A member replaced behind the index, or a party the index does not know, goes by name.
    if (position < 0 || city.shares.empty() || !VoteIndex::current(city)) {
        addVotesByName(city.record, party, votes, effect, limit);
        return false;
    }
    addVotesIndexed(index, city, position, votes, effect, limit);
    return true;
}

}  // namespace

JsonNode CurrentGame::Map() {
    JsonNode doc = json();
    const JsonNode kept = doc["map"];
    if (kept.isObject() && kept.count() > 0) return kept;

    const JsonNode mapDocument = ContentsData::jsonMap();
    JsonNode map = mapDocument["cities"].deepCopy();
    // Before start-up has brought the map document there is nothing to build from: an empty
    // map kept now would stand for the rest of the game, and be saved with it. What is written
    // to this stand-in is lost, as there is no city to write to.
    if (!map.isObject() || map.count() == 0) return JsonNode::object();
    JsonNode nationalVotes = parties()["votes"];
    JsonNode nationalSurvey = parties()["survey"];
    const std::vector<std::string> allParties = partyData().keys();
    doc.add("map", map);

    // Summed afresh for every game: a second game in the same run must not weigh its
    // cities against the first game's population too.
    population = 0.0f;
    for (const JsonNode& city : map) population += city["pop"].n();

    for (auto it = map.begin(); it != map.end(); ++it) {
        JsonNode city = *it;
        city.add("items", JsonNode::object());
        city.add("events", JsonNode::object());
        if (it.key() == "ANKARA") {
            JsonNode office = mapDocument["cityItems"]["office"].deepCopy();
            city["items"].add(office["name"].str(), office);
            JsonNode visit = mapDocument["cityEvents"]["visit"].deepCopy();
            visit.AddValue("count", 1.0f);
            city["events"].add(visit["name"].str(), visit);
        }
        const float effect = population > 0.0f ? city["pop"].n() / population : 0.0f;
        city.add("effect", effect);
        JsonNode survey = JsonNode::object();
        city.add("survey", survey);
        JsonNode cityVotes = city.SetGetField("votes");
        for (auto share = cityVotes.begin(); share != cityVotes.end(); ++share) {
            const std::string party(share.key());
            const float value = (*share).n();
            survey.add(party, value);
            nationalVotes.AddValue(party, effect * value);
            nationalSurvey.add(party, nationalVotes[party].n() + 0.01f);
        }
        for (const auto& party : allParties) {
            if (!cityVotes.HasField(party)) {
                cityVotes.add(party, 0);
                survey.add(party, 0);
            }
        }
    }
    VoteIndex::invalidate();
    makeSurvey();
    return doc["map"];
}

void CurrentGame::AddVotes(std::string_view party, float votes, float effect, std::string_view city) {
    VoteIndex* index = &VoteIndex::get();
    VoteIndex::City* entry = index->city(city);
    if (!entry && !json().HasField("map")) {
        Map();
        index = &VoteIndex::get();
        entry = index->city(city);
    }
    if (entry) {
        addVotesInCity(*index, *entry, party, votes, effect, maxVotesLimit());
    } else if (Map().HasField(city)) {
        addVotesByName(Map()[city], party, votes, effect, maxVotesLimit());
    }
}

void CurrentGame::AddVotes(float votes, float effect, std::string_view city) {
    AddVotes(partyShortName(), votes, effect, city);
}

void CurrentGame::AddVotes(float votes, float effect) { AddVotes(partyShortName(), votes, effect); }

void CurrentGame::AddVotes(std::string_view party, float votes, float effect) {
    Map();
    const float limit = maxVotesLimit();
    const std::string tag(party);
    VoteIndex* index = &VoteIndex::get();
    for (std::size_t i = 0; i < index->cities.size(); ++i) {
        if (!addVotesInCity(*index, index->cities[i], tag, votes, effect, limit)) index = &VoteIndex::get();
    }
}

JsonNode CurrentGame::getVotes(std::string_view city, bool survey) {
    const char* key = survey ? "survey" : "votes";
    JsonNode table = city.empty() ? parties()[key] : Map()[city][key];
    table.sort(false);
    return table;
}

void CurrentGame::makeSurvey() {
    const float w = surveyVarians();
    std::vector<float> errors;
    const int count = partyData().count();
    errors.reserve(count);
    for (int k = 0; k < count; ++k) errors.push_back(engine::Random::range(-w, w));
    for (const auto& name : Map().keys()) makeSurvey(name, &errors);
    json()["nationalSurveyLastDay"] = Calendar::daysLeft();
}

void CurrentGame::makeSurvey(std::string_view cityName, const std::vector<float>* randoms) {
    JsonNode city = Map()[cityName];
    if (!city.exists()) return;
    const float w = surveyVarians();
    JsonNode cityVotes = city["votes"];
    JsonNode citySurvey = city.SetGetField("survey");
    JsonNode national = parties()["survey"];
    const float weight = city["effect"].n();

    std::vector<float> raw;
    raw.reserve(cityVotes.count());
    float total = 0.0f;
    int k = 0;
    for (const JsonNode& share : cityVotes) {
        const float error = randoms && k < static_cast<int>(randoms->size()) ? (*randoms)[k] : engine::Random::range(-w, w);
        raw.push_back(share.n() * (error + 100.0f) / 100.0f);
        total += raw.back();
        ++k;
    }
    k = 0;
    for (auto it = cityVotes.begin(); it != cityVotes.end(); ++it, ++k) {
        const std::string party(it.key());
        const float old = national[party].n();
        const float surveyed = total > 0.0f ? raw[k] * 100.0f / total : 0.0f;
        citySurvey[party] = surveyed;
        national[party] = old - old * weight + surveyed * weight;
    }
    city["surveyLastDay"] = Calendar::daysLeft();
}

int CurrentGame::getSurveyDay() {
    return member("nationalSurveyLastDay", ContentsData::json()["commonParams"]["totalDays"].i()).i();
}

int CurrentGame::getSurveyDay(std::string_view city) {
    return Map()[city].SetGetField("surveyLastDay", ContentsData::json()["commonParams"]["totalDays"].i()).i();
}

float CurrentGame::getCityItemsEffect(std::string_view city, std::string_view effectTag) {
    const JsonNode effects = ContentsData::jsonMap()["cityItemsEffects"];
    bool ruler = false;
    bool rulerRead = false;
    float sum = 0.0f;
    for (const JsonNode& item : Map()[city]["items"]) {
        const JsonNode entry = effects[item["name"].str()];
        if (entry.isTrue("mustRuler")) {
            if (!rulerRead) {
                ruler = iAmTheRuler();
                rulerRead = true;
            }
            if (!ruler) continue;
        }
        sum += entry[effectTag][item["level"].i()].n();
    }
    return sum;
}

JsonNode CurrentGame::getCityItems(std::string_view city, std::string_view item) {
    JsonNode items = Map()[city].SetGetField("items");
    if (item.empty()) return items;
    return items.HasField(item) ? items[item] : JsonNode();
}

void CurrentGame::setCityItem(std::string_view city, const JsonNode& item) {
    Map()[city].SetGetField("items").add(item["name"].str(), item.deepCopy());
}

void CurrentGame::removeCityItem(std::string_view city, std::string_view item) {
    Map()[city].SetGetField("items").remove(item);
}

JsonNode CurrentGame::getCityEvents(std::string_view city, std::string_view event) {
    JsonNode events = Map()[city].SetGetField("events");
    if (event.empty()) return events;
    return events.HasField(event) ? events[event] : JsonNode();
}

void CurrentGame::setCityEvent(std::string_view city, const JsonNode& event) {
    JsonNode events = Map()[city].SetGetField("events");
    const std::string name = event["name"].str();
    if (!events.HasField(name)) events.add(name, event.deepCopy());
    events[name].AddValue("count", 1.0f);
}

namespace {

// The cities the party may still visit this period, in the order of its list or of "map".
std::vector<std::string> unvisitedCities(std::string_view party) {
    const JsonNode allowed = ContentsData::json()["parties"][party]["behaviour"]["visitVotes"]["cities"];
    std::vector<std::string> candidates;
    if (allowed.isArray()) {
        for (const JsonNode& city : allowed) candidates.push_back(city.str());
    } else {
        candidates = CurrentGame::Map().keys();
    }
    std::unordered_set<std::string> visited;
    for (const JsonNode& city : CurrentGame::partyData()[party].SetGetField("visit", JsonNode::array())) {
        if (city.isString()) visited.insert(city.str());
    }
    std::erase_if(candidates, [&](const std::string& city) { return visited.contains(city); });
    return candidates;
}

}  // namespace

std::string CurrentGame::getUnvisitedCity(std::string_view party) {
    const std::vector<std::string> candidates = unvisitedCities(party);
    if (candidates.empty()) return {};
    return engine::Random::pick(candidates);
}

std::string CurrentGame::getTargetedCity(std::string_view party) {
    const JsonNode map = Map();
    const float limit = maxVotesLimit();
    std::string best;
    float bestGain = -1.0f;
    for (const std::string& name : unvisitedCities(party)) {
        const JsonNode city = map[name];
        if (!city.exists()) continue;
        // A visit's change is one draw whatever the city: what differs is the room and the weight.
        const float gain = roomFor(1.0f, city["votes"][party].n(), limit) * city["effect"].n();
        if (gain > bestGain) {
            bestGain = gain;
            best = name;
        }
    }
    return best;
}

}  // namespace vorn
