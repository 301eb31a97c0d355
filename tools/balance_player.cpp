#include "tools/balance_player.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "campaign/city/city.h"
#include "campaign/events/event_contract.h"
#include "campaign/events/event_settlement.h"
#include "campaign/map/map.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/day_report.h"
#include "state/random_events.h"
#include "state/rule_hooks.h"
#include "state/stocks.h"
#include "tools/rules_session.h"

namespace vorn::tools {

namespace {

JsonNode common() { return ContentsData::json()["commonParams"]; }
JsonNode miniGames() { return ContentsData::jsonMap()["miniGames"]; }

JsonNode mapMenuEntry(const std::string& action) {
    for (const JsonNode& entry : ContentsData::jsonMap()["mapMenu"]) {
        if (entry["action"].str() == action) return entry;
    }
    return JsonNode();
}

int priceOf(const JsonNode& node) { return node.exists() ? node["price"].i() : 0; }

// A thing the player may do in the city the leader is in, valued before it is done.
struct CityMove {
    std::string kind;
    double gain = 0.0;  // expected national share, percentage points
    int price = 0;
    JsonNode entry;     // the content entry it comes from (news, campaign)
    double perBudget() const { return price > 0 ? gain / price : gain * 1e6; }
};

class Player {
public:
    Player(const PeriodSetup& setup, const BotSuccess& success)
        : setup_(setup), success_(success), limit_(common()["maxVotesLimit"].n()) {}

    PeriodResult play() {
        result_.party = setup_.party;
        result_.skill = setup_.skill;
        result_.rivalStrategy = setup_.rivalStrategy;
        result_.share.push_back(nationalShare());
        while (Calendar::daysLeft() > 0) {
            buyRooms();
            cityActions();
            endDay();
            afterDay();
            Calendar::clearSummary();
        }
        result_.winner = winner();
        return result_;
    }

private:
    // --- what the player reads -------------------------------------------------------
    std::string player() const { return setup_.party; }
    double nationalShare() const { return CurrentGame::parties()["votes"][player()].n(); }
    float limit() const { return limit_; }

    // The national share a vote change of `factor` with weight `effect` brings in a city.
    double gainIn(const JsonNode& record, float factor, float effect) const {
        const float s = record["votes"][player()].n();
        const float room = factor > 0.0f ? std::max(limit() - s, 0.0f) : s;
        return room * factor * 0.01 * effect * 0.01 * record["effect"].n();
    }
    double cityGain(const std::string& city, float factor, float effect) const {
        return gainIn(CurrentGame::Map()[city], factor, effect);
    }
    double nationalGain(float factor, float effect) const {
        double sum = 0.0;
        for (const JsonNode& record : CurrentGame::Map()) sum += gainIn(record, factor, effect);
        return sum;
    }
    // The skill stays for the period: each game's mean is worked out once.
    float expected(const std::string& game) const {
        auto found = expected_.find(game);
        if (found == expected_.end()) found = expected_.emplace(game, success_.expectedFactor(game, setup_.skill)).first;
        return found->second;
    }
    // The drive to a city plays at the city's level.
    static std::string visitGame(const JsonNode& record) { return "visit" + std::to_string(std::max(1, record["level"].i())); }
    // Staff multipliers change only when a room is bought, so they are kept until then.
    float effectOf(const char* key) const {
        auto found = effects_.find(key);
        if (found == effects_.end()) {
            found = effects_.emplace(key, miniGames()[key]["effect"].n() * CurrentGame::employeeMiniGameEffect(key)).first;
        }
        return found->second;
    }
    // What must stay in the party's purse: the next trip and a few days of salaries.
    int reserve() const { return priceOf(mapMenuEntry("gotoCity")) + 3 * CurrentGame::employeeBudget(); }
    bool affordable(int price) const { return CurrentGame::budget() - price >= reserve(); }

    // --- accounting --------------------------------------------------------------------
    // Runs `act` and books the national share it moved, less what staff multipliers added
    // (that part goes to "room"), and `price` under `kind`.
    template <class Act>
    void book(const std::string& kind, const char* miniGameKey, int price, Act act) {
        const float multiplier = miniGameKey ? CurrentGame::employeeMiniGameEffect(miniGameKey) : 1.0f;
        const double before = nationalShare();
        act();
        const double moved = nationalShare() - before;
        ActionTally& tally = result_.actions[kind];
        ++tally.count;
        tally.budget += price;
        tally.votes += moved / multiplier;
        if (multiplier != 1.0f) result_.actions["room"].votes += moved - moved / multiplier;
    }

    // The day's buildings and staff drift, city by city: a bought office's part to "office",
    // the staff's to "room"; the office a new game starts with is nobody's purchase.
    void bookDay() {
        const float staff = CurrentGame::employeeVoteEffect();
        for (const BuildingGain& gain : DayReport::last().buildings) {
            if (gain.national == 0.0f) continue;
            const float items = CurrentGame::getCityItemsEffect(gain.city, "votes");
            const float total = items + staff;
            if (total == 0.0f) continue;
            if (std::find(boughtOffice_.begin(), boughtOffice_.end(), gain.city) != boughtOffice_.end()) {
                result_.actions["office"].votes += gain.national * items / total;
            }
            if (staff != 0.0f) result_.actions["room"].votes += gain.national * staff / total;
        }
        if (DayReport::last().salaries > 0) result_.actions["room"].budget += DayReport::last().salaries;
    }

    // --- headquarters ------------------------------------------------------------------
    // The share a room would add over the days left: the law votes a legal room opens, or the
    // part its multiplier adds to what the player does anyway.
    double roomValue(const std::string& kind, const JsonNode& room) const {
        const int days = Calendar::daysLeft();
        const JsonNode effects = room["effects"];
        if (kind == "hukuk") {
            const int laws = days / std::max(1, common()["nextLawDay"].i());
            const float effect = miniGames()["law"]["effect"].n() * (1.0f + effects["law"]["value"].n() / 100.0f);
            return laws * std::max(0.0, nationalGain(expected("law"), effect));
        }
        if (kind == "saha") return effects["meeting"]["value"].n() / 100.0 * days * dayValue(CurrentGame::city());
        if (kind == "medya") return effects["TV"]["value"].n() / 100.0 * days * std::max(0.0, nationalGain(expected("TV"), effectOf("TV")));
        return 0.0;
    }

    // A room is bought when what it adds over the days left, against its price and its
    // salaries till the count, is worth as much per budget as the best move in town.
    void buyRooms() {
        const JsonNode buildings = ContentsData::json()["HQ"]["buildings"];
        const std::vector<CityMove> moves = cityMoves(CurrentGame::city());
        double bestPerBudget = 0.0;
        for (const CityMove& move : moves) {
            if (move.price > 0) bestPerBudget = std::max(bestPerBudget, move.perBudget());
        }
        for (const char* kind : {"hukuk", "saha", "medya"}) {
            const JsonNode room = buildings[kind];
            if (!room.exists() || CurrentGame::getRoomCount(kind) > 0) continue;
            const int price = priceOf(room);
            const int salary = room["salary"].i();
            const double cost = price + static_cast<double>(salary) * Calendar::daysLeft();
            if (roomValue(kind, room) / cost < bestPerBudget || !affordable(price + salary * 5)) continue;
            JsonNode slot = freeSlot();
            if (!slot.exists()) return;
            Stocks::spendPrice(room);
            slot["prefab"] = kind;
            effects_.clear();
            ActionTally& tally = result_.actions["room"];
            ++tally.count;
            tally.budget += price;
        }
    }
    static JsonNode freeSlot() {
        for (const JsonNode& floor : CurrentGame::HQ()["floors"]) {
            for (JsonNode slot : floor["slots"]) {
                if (slot["prefab"].str() == "empty" && !slot["reserved"].b()) return slot;
            }
        }
        return JsonNode();
    }

    // --- the leader's city ---------------------------------------------------------------
    std::vector<CityMove> cityMoves(const std::string& city) const {
        std::vector<CityMove> moves;
        const int miniGamesLeft = common()["maxMiniGamesPerDay"].i() - CurrentGame::miniGamesPlayedThisDay();
        const int eventsLeft = common()["maxCityEventsPerDay"].i() - CurrentGame::eventsDoneThisDay();
        const int buildingsLeft = common()["maxBuildingsPerDay"].i() - CurrentGame::buildingsDoneThisDay();
        if (miniGamesLeft > 0) {
            for (const char* key : {"meeting", "penalty"}) {
                moves.push_back({key, cityGain(city, expected(key), effectOf(key)), priceOf(miniGames()[key]), JsonNode()});
            }
        }
        const bool hasOffice = CurrentGame::getCityItems(city, "office").exists();
        if (eventsLeft > 0) {
            if (hasOffice) {
                for (const JsonNode& action : ContentsData::jsonMap()["cityItemsActions"]["office"]["actions"]) {
                    if (action["action"].str() != "forVote" || !City::refusal(action).empty()) continue;
                    moves.push_back({"campaign", cityGain(city, action["vote"].n(), 100.0f), priceOf(action), action});
                }
            }
            if (!CurrentGame::iAmTheRuler()) {
                // In opposition a plot is announced in the press; the best value of the list.
                CityMove best{"news", 0.0, 0, JsonNode()};
                for (const JsonNode& entry : ContentsData::jsonMap()["cityItemsDialog"]) {
                    CityMove move{"news", cityGain(city, entry["newsVote"].n(), 100.0f), entry["newsPrice"].i(), entry};
                    if (!best.entry.exists() || move.perBudget() > best.perBudget()) best = move;
                }
                if (best.entry.exists()) moves.push_back(best);
            }
        }
        if (buildingsLeft > 0 && !hasOffice) {
            const JsonNode effects = ContentsData::jsonMap()["cityItemsEffects"]["office"];
            // Its daily drift over the days that are left, before the room fills.
            const double drift = cityGain(city, effects["votes"][0].n(), 100.0f) * Calendar::daysLeft();
            moves.push_back({"office", drift, priceOf(mapMenuEntry("addPartyOffice")), JsonNode()});
        }
        std::erase_if(moves, [](const CityMove& m) { return m.gain <= 0.0; });
        return moves;
    }

    // Best value for money first, while the purse and the day's limits allow.
    void cityActions() {
        const std::string city = CurrentGame::city();
        Map::selectedCity = city;
        for (;;) {
            std::vector<CityMove> moves = cityMoves(city);
            std::erase_if(moves, [this](const CityMove& m) { return !affordable(m.price); });
            if (moves.empty()) return;
            const CityMove best = *std::max_element(moves.begin(), moves.end(),
                                                    [](const CityMove& a, const CityMove& b) { return a.perBudget() < b.perBudget(); });
            run(best, city);
        }
    }

    void run(const CityMove& move, const std::string& city) {
        if (move.kind == "meeting" || move.kind == "penalty") {
            const CampaignEvent event = move.kind == "meeting" ? CampaignEvent::Meeting : CampaignEvent::Penalty;
            const float s = success_.draw(move.kind, setup_.skill, engine::Random::value());
            book(move.kind, move.kind.c_str(), move.price, [&] {
                Stocks::spendPrice(miniGames()[move.kind]);
                CurrentGame::setMiniGamesPlayedThisDay(CurrentGame::miniGamesPlayedThisDay() + 1);
                EventSettlement::applyPlayed(event, s, 0);
            });
        } else if (move.kind == "campaign") {
            book("campaign", nullptr, move.price, [&] {
                Stocks::spendPrice(move.entry);
                City::runAction(move.entry, "office");
            });
        } else if (move.kind == "news") {
            book("news", nullptr, move.price, [&] {
                CurrentGame::setBudget(CurrentGame::budget() - move.price);
                City::announce(move.entry);
            });
        } else if (move.kind == "office") {
            book("office", nullptr, move.price, [&] {
                Stocks::spendPrice(mapMenuEntry("addPartyOffice"));
                CurrentGame::setCityItem(city, ContentsData::jsonMap()["cityItems"]["office"].deepCopy());
                CurrentGame::setBuildingsDoneThisDay(CurrentGame::buildingsDoneThisDay() + 1);
            });
            boughtOffice_.push_back(city);
        }
    }

    // What a day in `city` would bring with fresh limits: the value of being there.
    double dayValue(const JsonNode& record) const {
        double sum = 0.0;
        for (const char* key : {"meeting", "penalty"}) sum += std::max(0.0, gainIn(record, expected(key), effectOf(key)));
        return sum;
    }
    double dayValue(const std::string& city) const { return dayValue(CurrentGame::Map()[city]); }

    // --- the end of the day ----------------------------------------------------------------
    // The move that passes the day: a trip to the city worth most, the debate, the law vote,
    // or (when nothing else is worth anything) the skipped day.
    void endDay() {
        const std::string here = CurrentGame::city();
        std::string trip;
        double tripValue = -std::numeric_limits<double>::infinity();
        const JsonNode gotoCity = mapMenuEntry("gotoCity");
        // The reserve is kept for this very trip.
        if (CurrentGame::budget() >= reserve()) {
            const double stay = dayValue(here);
            const JsonNode map = CurrentGame::Map();
            for (auto it = map.begin(); it != map.end(); ++it) {
                if (it.key() == here) continue;
                const JsonNode record = *it;
                const std::string city(it.key());
                const double value = gainIn(record, expected(visitGame(record)), effectOf("visit")) + dayValue(record) - stay;
                if (value > tripValue) {
                    tripValue = value;
                    trip = city;
                }
            }
        }
        const double tvValue = nationalGain(expected("TV"), effectOf("TV"));
        const bool lawOpen = CurrentGame::getRoomCount("hukuk") > 0 && Calendar::lawVoteAllowed() &&
                             CurrentGame::checkRequirement(miniGames()["law"]["required"]);
        const double lawValue = lawOpen ? nationalGain(expected("law"), effectOf("law")) : -std::numeric_limits<double>::infinity();
        const double skipValue = nationalGain(-100.0f, common()["passDayVotesEffect"].n());

        const double best = std::max({tripValue, tvValue, lawValue, skipValue});
        if (best == tripValue && !trip.empty()) {
            travel(trip, gotoCity);
        } else if (best == lawValue) {
            lawVote();
        } else if (best == tvValue) {
            debate();
        } else {
            book("skipDay", nullptr, 0, [] { Calendar::skipDay(); });
            skippedOnHub_ = true;
        }
    }

    void travel(const std::string& city, const JsonNode& price) {
        Map::selectedCity = city;
        const float s = success_.draw(visitGame(CurrentGame::Map()[city]), setup_.skill, engine::Random::value());
        // Joining the trip passes the day before the drive.
        Stocks::spendPrice(price);
        CurrentGame::nextDay();
        bookDay();
        book("visit", "visit", priceOf(price), [&] {
            if (s < 0.0f) {
                EventSettlement::applyRoadAbandoned();
            } else {
                EventSettlement::applyPlayed(CampaignEvent::Road, s, 0);
            }
        });
    }

    void debate() {
        Map::selectedCity.clear();
        const float s = success_.draw("TV", setup_.skill, engine::Random::value());
        Calendar::passDay();
        bookDay();
        book("TV", "TV", 0, [&] { EventSettlement::applyPlayed(CampaignEvent::Tv, s, 0); });
    }

    void lawVote() {
        Map::selectedCity.clear();
        const float s = success_.draw("law", setup_.skill, engine::Random::value());
        Calendar::setLastLawDay(Calendar::daysLeft());
        Calendar::passDay();
        bookDay();
        book("law", "law", 0, [&] {
            if (s >= 50.0f) {
                EventSettlement::applyLawPassed(0);
            } else {
                EventSettlement::applyLawFailed();
            }
        });
    }

    // Back on a hub after the day passed: on a skipped day the chance of a random event, then
    // the forced board when its day has come (instead of the event). One share per day.
    void afterDay() {
        if (skippedOnHub_) bookDay();
        const bool boardDay = Calendar::daysLeft() > 0 && Calendar::isBoardDay(Calendar::daysLeft());
        if (skippedOnHub_ && !boardDay && Calendar::daysLeft() > 0) RandomEvents::check();
        skippedOnHub_ = false;
        result_.share.push_back(nationalShare());
        if (!boardDay) return;
        Map::selectedCity.clear();
        const float s = success_.draw("board", setup_.skill, engine::Random::value());
        Calendar::passDay();
        bookDay();
        book("board", "board", 0, [&] { EventSettlement::applyPlayed(CampaignEvent::Board, s, 0); });
        result_.share.push_back(nationalShare());
    }

    std::string winner() const {
        std::string best;
        float most = -1.0f;
        const JsonNode votes = CurrentGame::parties()["votes"];
        for (auto it = votes.begin(); it != votes.end(); ++it) {
            if ((*it).n() > most) {
                most = (*it).n();
                best = std::string(it.key());
            }
        }
        return best;
    }

    const PeriodSetup& setup_;
    const BotSuccess& success_;
    const float limit_;
    mutable std::map<std::string, float> expected_;
    mutable std::map<std::string, float> effects_;
    PeriodResult result_;
    std::vector<std::string> boughtOffice_;
    bool skippedOnHub_ = false;
};

// A sensible player's answers to the random events: money and news are taken; help after a
// disaster moves no votes, so it is not bought.
void answerRandomEvent(const JsonNode& event) {
    const RandomEvents::Drawn drawn = RandomEvents::draw(event);
    for (const JsonNode& choice : event["selections"]) {
        const std::string action = choice["action"].str();
        if (action == "accept" || action == "ignore" || action == "reject") {
            if (action == "reject" && event["action"].str() == "donation") continue;
            RandomEvents::choose(event, choice, drawn);
            return;
        }
    }
}

}  // namespace

PeriodResult playPeriod(const RulesDocuments& documents, const PeriodSetup& setup, const BotSuccess& success) {
    engine::ResetRegistry::resetAll();
    installRulesDocuments(documents);
    ContentsData::json()["commonParams"]["rivalStrategy"] = setup.rivalStrategy;
    // Nothing is kept: a save per day would only slow the run down.
    RuleHooks::install({[] {}, {}, {}, {}});
    RandomEvents::setShow(answerRandomEvent);
    engine::Random::seed(setup.seed);
    Map::selectedCity.clear();
    Map::canMiniGameRevive = false;
    startHeadlessGame(setup.party, "");
    return Player(setup, success).play();
}

}  // namespace vorn::tools
