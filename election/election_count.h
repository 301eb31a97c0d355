#pragma once
// The count on copies of the game document: the cities in Turkish alphabetical order (each
// key kept with its own record), a noisy exit poll as every city's starting survey, the
// reveal that blends it into the true votes as the ballot boxes open, and the winner by the
// true national votes. The game document itself is never changed here.
#include <functional>
#include <string>
#include <vector>

#include "base/json_node.h"

namespace vorn {

struct CountCity {
    std::string key;
    JsonNode record;  // "name", "level", "effect", "votes", "survey"; "startSurvey", "chestRatio" while counting
};

class ElectionCount {
public:
    // A draw from min to max, both included; the game's random source unless a test sets one.
    using Draw = std::function<float(float min, float max)>;

    // Copies of the game's map and parties. A city whose "name" differs from its key is
    // counted under its key and said so in the log.
    void load(const JsonNode& map, const JsonNode& parties);
    // The exit poll: every party's true share times (r + 100) / 100, r from -spread to spread.
    void prepareStartVotes(float spread, const Draw& draw = {});
    // Boxes open with t from 0 to 1: a level-1 city starts at 40 %, a level-5 one at none;
    // at t = 1 every city shows its true votes, whatever its level.
    void reveal(float t);

    const std::vector<CountCity>& cities() const { return cities_; }
    const JsonNode& parties() const { return parties_; }
    const CountCity* city(const std::string& key) const;
    int cityIndex(const std::string& key) const;

    // The city's ("" = national) survey or votes, most first (a sorted copy).
    JsonNode getVotes(const std::string& city, bool survey) const;
    // The party data of the leader there; the first party when the table is empty.
    JsonNode getChamp(const std::string& city, bool survey) const;
    // The true national winner's short name ("" without parties).
    std::string winner() const;
    float nationalShare(const std::string& party) const;
    // The party's 1-based place in the national votes; the number of parties when absent.
    int getRank(const std::string& party) const;

private:
    std::vector<CountCity> cities_;
    JsonNode parties_;
};

}  // namespace vorn
