#pragma once
// The whole-game bot's plan: the campaign strategy's next move (CampaignStrategy, shared
// with the balance tool), handed to the screen that carries it out. It only reads the game;
// the screens' bots carry the move out through the pointer. app/README.md writes the
// strategy down.
#include <optional>
#include <string>

#include "app/autoplay/autoplay_trace.h"
#include "campaign/city/city_bot.h"
#include "campaign/map/map_bot.h"
#include "campaign/strategy/campaign_strategy.h"
#include "hq/building/hq_bot.h"

namespace vorn {

struct MapPlan {
    std::string city;
    MapBot::Action action = MapBot::Action::Back;
};

class AutoplayStrategy {
public:
    // What must stay in the purse (the strategy's reserve).
    static int reserve();

    // The next step on the map; Back when the next move is made at the headquarters.
    MapPlan nextOnMap();
    // What to do at the headquarters: a room, the debate, the law vote or the skipped day,
    // else the map for the move there. For BuildRoom, `roomToBuild` names the kind.
    HqBot::Goal nextAtHq();
    // The room kind of the last BuildRoom.
    const std::string& roomToBuild() const { return room_; }
    // What the town square's bot does for the last ShowCity: the press announcement or the
    // office's campaign the strategy chose.
    CityBot::Plan cityPlan() const;

    // A settled action, as the trace reads it: the strategy learns from it.
    void noteAction(const AutoplayTrace::Action& action);

    // A faster engine for a bus whose trips go badly: the garage's first engine for budget
    // that is not fitted yet, its price; none when there is no such part.
    struct GarageItem {
        std::string category;
        std::string var;
        int price = 0;
    };
    static std::optional<GarageItem> garageItem();
    // That part when it is worth buying now (the drives lose votes, money to spare), once a
    // day at most.
    std::optional<GarageItem> nextGarageBuy();

    const CampaignStrategy& shared() const { return shared_; }

private:
    // What the game looked like when a move was handed out: unchanged when it is asked
    // again, the move was not taken (`rooms`: the building's rooms of the last kind handed out).
    struct Snapshot {
        int daysLeft = 0, budget = 0, miniGames = 0, events = 0, buildings = 0, surveyDay = 0, rooms = 0, results = 0;
        std::string city;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot snapshot() const;
    // The strategy's move, less one handed out before that the game did not take.
    CampaignMove decide();
    void handOut(const CampaignMove& move);

    CampaignStrategy shared_;
    CampaignMove handedOut_;
    Snapshot handedOutAt_;
    int asked_ = 0;  // times the move handed out was asked for again with nothing changed
    int results_ = 0;
    std::string room_;
    CityBot::Plan cityPlan_;
    int garageDay_ = -1;
};

}  // namespace vorn
