/*
 * Keeps the map's vote records as flat lists, so shares can be reached by position instead of by
 * name. Each get compares the index with the current document and rebuilds it when they differ.
 * National shares and a city's shares follow the order of `parties`, so one party position serves
 * both. A rebuild or invalidate empties the lists, so pointers to cities must not be kept across
 * either.
 */
#include "state/vote_index.h"

#include "engine/core/reset_registry.h"
#include "state/current_game.h"

namespace vorn {

namespace {

VoteIndex& instance() {
    static VoteIndex index;
    return index;
}

}  // namespace

VoteIndex& VoteIndex::get() {
    VoteIndex& index = instance();
    JsonNode doc = CurrentGame::json();
    const JsonNode map = doc["map"];
    const JsonNode nationalVotes = doc["parties"]["votes"];
    if (!index.matches(map, nationalVotes)) index.build(map, nationalVotes);
    return index;
}

void VoteIndex::invalidate() {
    VoteIndex& index = instance();
    index.built_ = false;
    index.cities.clear();
    index.parties.clear();
    index.national.clear();
    index.cityPositions_.clear();
    index.map_ = JsonNode();
    index.nationalVotes_ = JsonNode();
}

// Covers the two parent nodes and the member counts, not each city's content; `current` checks a
// single city.
bool VoteIndex::matches(const JsonNode& map, const JsonNode& nationalVotes) const {
    return built_ && map_.sameAs(map) && nationalVotes_.sameAs(nationalVotes) &&
           static_cast<int>(cities.size()) == map.count() && static_cast<int>(parties.size()) == nationalVotes.count();
}

void VoteIndex::build(const JsonNode& map, const JsonNode& nationalVotes) {
    invalidate();
    // The index stays empty and unbuilt here, so the next get tries again.
    if (!map.isObject() || !nationalVotes.isObject()) return;
    map_ = map;
    nationalVotes_ = nationalVotes;
    parties = nationalVotes.keys();
    for (const auto& party : parties) national.push_back(nationalVotes[party]);
    cities.reserve(map.count());
    for (auto it = map.begin(); it != map.end(); ++it) {
        City city;
        city.name = std::string(it.key());
        city.record = *it;
        city.votes = city.record["votes"];
        // The position is noted so that `current` can look at the member directly.
        for (int k = 0; k < city.record.count(); ++k) {
            if (city.record.keyAt(k) == "votes") city.votesPosition = k;
        }
        city.effect = city.record["effect"].n();
        for (const auto& party : parties) {
            JsonNode share = city.votes[party];
            // A city without a member for some party is changed by name, not through the index.
            if (!share.exists()) {
                // A partly filled list would shift the positions, so a city has either one share
                // per party or none.
                city.shares.clear();
                break;
            }
            city.shares.push_back(share);
        }
        // The size before the push is the position the city is about to take.
        cityPositions_.emplace(city.name, static_cast<int>(cities.size()));
        cities.push_back(std::move(city));
    }
    built_ = true;
}

// False once the record's votes are no longer the node the index took, or have moved to another
// position.
bool VoteIndex::current(const City& city) {
    return city.votesPosition >= 0 && city.record.keyAt(city.votesPosition) == "votes" &&
           city.record[city.votesPosition].sameAs(city.votes);
}

// Gives -1 for an unknown party, so check the result before using it as a position.
int VoteIndex::partyIndex(std::string_view party) const {
    for (std::size_t i = 0; i < parties.size(); ++i) {
        if (parties[i] == party) return static_cast<int>(i);
    }
    return -1;
}

VoteIndex::City* VoteIndex::city(std::string_view name) {
    const auto it = cityPositions_.find(name);
    return it == cityPositions_.end() ? nullptr : &cities[it->second];
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("VoteIndex", [] { VoteIndex::invalidate(); });
}  // namespace

}  // namespace vorn
