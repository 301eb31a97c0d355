#pragma once
// How a sensible player runs the campaign, move by move, from what a player knows: the
// surveys bought (and what its own results since then must have done), the results its
// plays have brought so far, the money, the day's limits and where the leader stands. Both
// players of the game use it: the whole-game bot carries each move out through the screens,
// the balance tool on the rules. It only reads the game. app/README.md writes it down.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/json_node.h"

namespace vorn {

struct CampaignMove {
    enum class Kind { None, Room, NationalSurvey, Meeting, Penalty, Campaign, News, Office, Travel, Tv, Law, SkipDay };
    Kind kind = Kind::None;
    // Where it is played: the leader's city, or a trip's destination; empty for the nation.
    std::string city;
    // Room: the room kind; News: the building announced; Campaign: the office action's place
    // in its list.
    std::string item;
    double gain = 0.0;  // the national share it is expected to bring, percentage points
    int price = 0;

    double perBudget() const { return price > 0 ? gain / price : gain * 1e6; }
    // A trip, the debate, the law vote and the skipped day pass the day.
    bool endsDay() const { return kind == Kind::Travel || kind == Kind::Tv || kind == Kind::Law || kind == Kind::SkipDay; }
    bool operator==(const CampaignMove& other) const {
        return kind == other.kind && city == other.city && item == other.item;
    }
};

class CampaignStrategy {
public:
    // The next move, in the order of a day: a room that pays, the national survey when the
    // last is a week old, then the moves in the leader's city best share per budget first,
    // then the move that ends the day. None once the days are over.
    CampaignMove next() const;
    // A move the game would not take today (a limit, a refusal): not offered again that day.
    void refuse(const CampaignMove& move);

    // What a settled action brought, as the player sees it, in the kinds the game reports:
    // "meeting", "penalty", "road" (−1 or none: given up), "tv", "law", "board" with the play's
    // success (0 to 100); "announce" (item: the building), "buildingAction" (item: the
    // building whose action ran), "passDay". It learns the plays' results and moves its
    // belief of the shares as the votes rule moves the true ones.
    void settled(const std::string& kind, const std::string& city, std::optional<float> success, const std::string& item);

    // The mean vote factor (2 × s − 100) of a play ("meeting", "penalty", "visit", "TV",
    // "law", "board") so far, with a success of 75 counted as two results before the first.
    float expectedFactor(const std::string& game) const;
    // At least one result of the play has come in.
    bool tried(const std::string& game) const;
    // Our share in the city as the player believes it: its latest survey, moved by what our
    // own results since then must have done.
    float believedShare(const std::string& city) const;
    // What must stay in the purse: the next trip's fare and three days of salaries.
    static int reserve();
    static bool affordable(int price);

    // The pieces of `next`, for the players and their tests.
    std::optional<CampaignMove> roomToBuy() const;
    std::vector<CampaignMove> cityMoves(const std::string& city) const;
    CampaignMove endOfDay() const;

private:
    struct Belief {
        int surveyDay = 0;
        float surveyShare = 0.0f;
        float moved = 0.0f;
    };
    double gainIn(const std::string& city, float factor, float effect) const;
    double nationalGain(float factor, float effect) const;
    double dayValue(const std::string& city) const;
    double roomValue(const std::string& kind) const;
    float playEffect(const char* game) const;
    bool refused(const CampaignMove& move) const;
    void believe(const std::string& city, float factor, float effect);
    void believeEverywhere(float factor, float effect);
    void noteResult(const std::string& game, float success);

    std::map<std::string, std::pair<double, int>> results_;  // game -> sum of factors, count
    std::map<std::string, Belief> beliefs_;
    std::set<std::pair<int, std::string>> refused_;  // day, move
};

// The first headquarters slot a new room can take (empty and not held by a double room), or
// a node that does not exist when every slot is taken.
JsonNode freeRoomSlot();

}  // namespace vorn
