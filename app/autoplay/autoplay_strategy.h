#pragma once
// What the whole-game bot does next, decided from what a player sees: the latest survey, the
// money, the day's limits and where the leader stands. It only reads the game; the screens'
// bots carry the choice out through the pointer. app/README.md writes the strategy down.
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <string>

#include "campaign/map/map_bot.h"
#include "hq/building/hq_bot.h"

namespace vorn {

struct MapPlan {
    std::string city;
    MapBot::Action action = MapBot::Action::Back;
};

class AutoplayStrategy {
public:
    // The province the next money is best spent on: populous, weak for us in the latest
    // survey (room under the votes cap), and not already worked over this period.
    static std::string bestCity();
    // What the next money is worth in that city: its share of the population times our room
    // under the cap, divided by 1 + the events already held there this period.
    static float cityValue(const std::string& city);
    // How much of the budget is kept back for the coming days' salaries.
    static int reserve();
    // The price of the map menu's entry for `action` (0 when it has none).
    static int menuPrice(const std::string& action);

    // The next step on the map; Back once the day's work there is done. Each step is tried
    // once a day, so a refused one (no money, a limit) is not tried again and again.
    MapPlan nextOnMap();
    // What to do at the headquarters: a room worth building, the map while it has work, else
    // end the day. For BuildRoom, `roomToBuild` names the kind.
    HqBot::Goal nextAtHq();
    // The room the bot means to build first: the legal office, which opens the law vote.
    static std::string roomToBuild();
    // A faster engine for a bus whose trips go badly: the garage's first engine for budget
    // that is not fitted yet, its price; none when there is no such part.
    struct GarageItem {
        std::string category;
        std::string var;
        int price = 0;
    };
    static std::optional<GarageItem> garageItem();
    // That part when it is worth buying now (the trips have gone badly, money to spare), once a
    // day at most.
    std::optional<GarageItem> nextGarageBuy();
    // A mini-game's settled success (0 to 100): a kind that has brought less than 50 on
    // average loses votes (2 × s − 100) and is not played again.
    void noteResult(const std::string& kind, float success);
    bool worthPlaying(const std::string& kind) const;
    // The period's first debate is still to come.
    bool firstDebateDue() const;
    // The mini-game's average success so far (75 before its first result), and the votes
    // that brings per unit of budget: "effect" × (2 × s − 100) / 100 / "price".
    float expectedSuccess(const std::string& kind) const;
    float votesPerBudget(const std::string& kind) const;

private:
    MapPlan peekOnMap() const;
    bool tried(const std::string& what) const;
    void markTried(const std::string& what);
    std::set<std::string> tried_;  // "day:what"
    std::map<std::string, std::pair<float, int>> results_;  // kind -> sum of successes, count
};

}  // namespace vorn
