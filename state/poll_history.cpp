/*
 * Stores one point of survey shares per passed day in the game document and turns the points back
 * into chart series. Because the history lives in that document, it is saved and replaced along
 * with the game. record() appends, so the points stay in day order as long as it runs once per
 * passed day.
 */
#include "state/poll_history.h"

#include "state/calendar.h"
#include "state/current_game.h"

namespace vorn {
namespace {

// Copies the numbers into a new object, so a stored point shares no nodes with the vote table.
JsonNode shares(const JsonNode& table) {
    JsonNode copy = JsonNode::object();
    for (auto it = table.begin(); it != table.end(); ++it) copy.add(it.key(), (*it).n());
    return copy;
}

std::map<std::string, float> asMap(const JsonNode& table) {
    std::map<std::string, float> out;
    for (auto it = table.begin(); it != table.end(); ++it) out[std::string(it.key())] = (*it).n();
    return out;
}

}  // namespace

JsonNode PollHistory::points() { return CurrentGame::json().SetGetField("pollHistory", JsonNode::array()); }

void PollHistory::clear() { CurrentGame::json().add("pollHistory", JsonNode::array()); }

void PollHistory::record() {
    JsonNode point = JsonNode::object();
    point.add("day", Calendar::currentDay());
    point.add("survey", shares(CurrentGame::getVotes("", true)));
    JsonNode cities = JsonNode::object();
    // The counter has already moved on: with 9 days left now, the day that ended had 10, and
    // cities surveyed at 10 are taken.
    const int endedDay = Calendar::daysLeft() + 1;
    for (const auto& city : CurrentGame::Map().keys()) {
        if (CurrentGame::getSurveyDay(city) == endedDay) cities.add(city, shares(CurrentGame::getVotes(city, true)));
    }
    point.add("cities", cities);
    points().add(point);
}

std::vector<PollPoint> PollHistory::series(const std::string& city) {
    std::vector<PollPoint> out;
    std::map<std::string, float> standing;
    for (const JsonNode& point : points()) {
        if (city.empty()) {
            out.push_back({point["day"].i(), asMap(point["survey"])});
            continue;
        }
        // A city surveyed on days 2 and 5 shows the day 2 shares on days 2 to 4, then the new
        // ones. Days before its first survey give no point.
        if (point["cities"].HasField(city)) standing = asMap(point["cities"][city]);
        if (!standing.empty()) out.push_back({point["day"].i(), standing});
    }
    return out;
}

}  // namespace vorn
