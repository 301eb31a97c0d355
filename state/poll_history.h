#pragma once
// The surveys as they stood at the end of each day of the period, for the poll-history
// chart: the game document's "pollHistory", one point per passed day,
//   {"day": 3, "survey": {"AUP": 31.2, ...}, "cities": {"ADANA": {"AUP": 28.4, ...}}}
// where "cities" holds only the cities surveyed that day (a city's survey stands until the
// next one). A new period starts an empty history; a game saved before the history existed
// gets its first point when its next day passes.
#include <map>
#include <string>
#include <vector>

#include "base/json_node.h"

namespace vorn {

struct PollPoint {
    int day = 0;
    std::map<std::string, float> shares;  // party short name -> survey share
};

class PollHistory {
public:
    // Appends the point of the day that has just passed (after the counter moved on).
    static void record();
    static void clear();
    static JsonNode points();
    // The national series, or a city's with each survey carried over the days after it.
    static std::vector<PollPoint> series(const std::string& city);
};

}  // namespace vorn
