#pragma once
// What the last passed day did, for callers that account for it (the balance tool): each
// rival's visit and the national share the player's party gained from its buildings and
// staff, city by city. `CurrentGame::nextDay` fills it afresh; nothing reads it back.
#include <string>
#include <vector>

namespace vorn {

struct RivalVisit {
    std::string party;
    std::string city;
    float change = 0.0f;  // the drawn vote change, before the room scales it
};

struct BuildingGain {
    std::string city;
    float national = 0.0f;  // the player's national share gained there
};

struct DayReport {
    std::vector<RivalVisit> visits;
    std::vector<BuildingGain> buildings;
    int income = 0;
    int salaries = 0;

    static DayReport& last();
};

}  // namespace vorn
