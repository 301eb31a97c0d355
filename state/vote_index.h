#pragma once
// Handles straight to every city's vote shares and to the national totals, so the vote
// changes that run for all cities every day do not look each member up by name. The handles
// stay valid while the members are changed in place (as every rule does); the index is
// rebuilt when the game document, its map or its party totals are replaced.
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/json_node.h"

namespace vorn {

class VoteIndex {
public:
    struct City {
        std::string name;
        JsonNode record;
        JsonNode votes;
        // Where "votes" sits in the record, to see cheaply that it was not replaced.
        int votesPosition = -1;
        float effect = 0.0f;
        // One handle per party of `parties`, in that order.
        std::vector<JsonNode> shares;
    };

    // The index of the current game's map, rebuilt when it no longer matches the document.
    static VoteIndex& get();
    static void invalidate();

    int partyIndex(std::string_view party) const;
    City* city(std::string_view name);
    // Whether the city's "votes" is still the object the handles point into.
    static bool current(const City& city);

    std::vector<City> cities;
    std::vector<std::string> parties;
    std::vector<JsonNode> national;

private:
    bool matches(const JsonNode& map, const JsonNode& nationalVotes) const;
    void build(const JsonNode& map, const JsonNode& nationalVotes);

    JsonNode map_;
    JsonNode nationalVotes_;
    bool built_ = false;
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> cityPositions_;
};

}  // namespace vorn
