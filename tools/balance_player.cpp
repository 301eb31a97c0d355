/*
 * Plays one period by driving the rules' class-wide state directly, without screens. playPeriod
 * resets that state, installs the documents, seeds the draws and starts a game; a Player then asks
 * the strategy for moves day by day, settles each through the rules and tells the strategy how it
 * went. Gains are credited by reading the national share before and after an action, so the drift
 * of a passed day is booked apart from the mini-game that follows it. The calls depend on their
 * order, as the random draws come from one seeded sequence.
 */
#include "tools/balance_player.h"

#include <algorithm>
#include <map>

#include "campaign/city/city.h"
#include "campaign/events/event_contract.h"
#include "campaign/events/event_settlement.h"
#include "campaign/map/map.h"
#include "campaign/strategy/campaign_strategy.h"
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

JsonNode miniGames() { return ContentsData::jsonMap()["miniGames"]; }

JsonNode mapMenuEntry(const std::string& action) {
    for (const JsonNode& entry : ContentsData::jsonMap()["mapMenu"]) {
        if (entry["action"].str() == action) return entry;
    }
    return JsonNode();
}

// A node that does not exist costs 0, so a missing menu entry reads as a free action.
int priceOf(const JsonNode& node) { return node.exists() ? node["price"].i() : 0; }

// Lives for one period and keeps references to the setup and the success table, which must outlive
// it. The game itself sits in the class-wide state, so a process can play just one Player at a
// time.
class Player {
public:
    Player(const PeriodSetup& setup, const BotSuccess& success) : setup_(setup), success_(success) {}

    PeriodResult play() {
        result_.party = setup_.party;
        result_.skill = setup_.skill;
        result_.rivalStrategy = setup_.rivalStrategy;
        result_.share.push_back(nationalShare());
        // The calendar is asked afresh on each round because afterDay may pass a further day for
        // the board; a plain count of rounds would run past the end.
        while (Calendar::daysLeft() > 0) {
            // The day's moves until one of them passes the day.
            for (;;) {
                const CampaignMove move = strategy_.next();
                if (move.kind == CampaignMove::Kind::None) break;
                // A refused move leaves the day open: the strategy is told, so that it can propose
                // something else.
                if (!run(move)) {
                    strategy_.refuse(move);
                    continue;
                }
                if (move.endsDay()) break;
            }
            afterDay();
            Calendar::clearSummary();
        }
        result_.winner = winner();
        return result_;
    }

private:
    using Kind = CampaignMove::Kind;

    std::string player() const { return setup_.party; }
    double nationalShare() const { return CurrentGame::parties()["votes"][player()].n(); }
    // Each call uses up one value of the seeded sequence, so adding, dropping or moving a draw
    // changes the rest of the period for the same seed.
    float draw(const std::string& game) const { return success_.draw(game, setup_.skill, engine::Random::value()); }
    // The drive to a city plays at the city's level.
    static std::string visitGame(const std::string& city) {
        // A level of 0 counts as 1: level 0 and level 1 both give "visit1", level 3 gives
        // "visit3".
        return "visit" + std::to_string(std::max(1, CurrentGame::Map()[city]["level"].i()));
    }

    // --- accounting --------------------------------------------------------------------
    // Runs `act` and books the national share it moved, less what staff multipliers added
    // (that part goes to "room"), and `price` under `kind`.
    template <class Act>
    void book(const std::string& kind, const char* miniGameKey, int price, Act act) {
        // Without a mini-game key no staff multiplier applies. With a multiplier of 1.25 and a
        // share going from 20 to 21 points, the action gets 1 / 1.25 = 0.8 and "room" the other
        // 0.2. `price` is only written down here; spending it is the caller's work.
        const float multiplier = miniGameKey ? CurrentGame::employeeMiniGameEffect(miniGameKey) : 1.0f;
        const double before = nationalShare();
        act();
        const double moved = nationalShare() - before;
        ActionTally& tally = result_.actions[kind];
        ++tally.count;
        tally.budget += price;
        tally.votes += moved / multiplier;
        // Adding "room" to the std::map leaves the reference `tally` valid. Only votes go there,
        // no count, as no room was bought.
        if (multiplier != 1.0f) result_.actions["room"].votes += moved - moved / multiplier;
    }

    // The day's buildings and staff drift, city by city: a bought office's part to "office",
    // the staff's to "room"; the office a new game starts with is nobody's purchase.
    void bookDay() {
        // Reads the report of the last passed day, so it must run once after each day and before
        // another one passes. The gain is split by the two effects: with items 3, staff 1 and a
        // gain of 0.4, the office part is 0.3 and the staff part 0.1.
        const float staff = CurrentGame::employeeVoteEffect();
        for (const BuildingGain& gain : DayReport::last().buildings) {
            if (gain.national == 0.0f) continue;
            const float items = CurrentGame::getCityItemsEffect(gain.city, "votes");
            const float total = items + staff;
            // With both effects at zero, or cancelling out, there is nothing to split by, and the
            // division would fail.
            if (total == 0.0f) continue;
            // In a city whose office was not bought, the items' part is booked nowhere, but the
            // staff's part below still counts.
            if (std::find(boughtOffice_.begin(), boughtOffice_.end(), gain.city) != boughtOffice_.end()) {
                result_.actions["office"].votes += gain.national * items / total;
            }
            if (staff != 0.0f) result_.actions["room"].votes += gain.national * staff / total;
        }
        if (DayReport::last().salaries > 0) result_.actions["room"].budget += DayReport::last().salaries;
    }

    // --- the moves, as the screens would settle them -------------------------------------
    // False when the game would not take the move (no slot for the room, say).
    bool run(const CampaignMove& move) {
        const std::string& city = move.city;
        switch (move.kind) {
            case Kind::Room: return buyRoom(move.item);
            case Kind::NationalSurvey:
                book("survey", nullptr, move.price, [&] {
                    Stocks::spendPrice(mapMenuEntry("allSurvey"));
                    CurrentGame::makeSurvey();
                });
                return true;
            case Kind::Meeting:
            case Kind::Penalty: {
                const std::string key = move.kind == Kind::Meeting ? "meeting" : "penalty";
                const CampaignEvent event = move.kind == Kind::Meeting ? CampaignEvent::Meeting : CampaignEvent::Penalty;
                // The result is drawn before the price is paid and the votes are measured; the
                // strategy hears of it after the settlement. applyPlayed takes no city, so the
                // city is passed on through Map::selectedCity first.
                const float s = draw(key);
                Map::selectedCity = city;
                book(key, key.c_str(), move.price, [&] {
                    Stocks::spendPrice(miniGames()[key]);
                    CurrentGame::setMiniGamesPlayedThisDay(CurrentGame::miniGamesPlayedThisDay() + 1);
                    EventSettlement::applyPlayed(event, s, 0);
                });
                strategy_.settled(key, city, s, "");
                return true;
            }
            case Kind::Campaign: {
                // For a campaign, move.item is the action's position in the office's list, written
                // as text.
                const JsonNode action = ContentsData::jsonMap()["cityItemsActions"]["office"]["actions"][std::stoi(move.item)];
                Map::selectedCity = city;
                book("campaign", nullptr, move.price, [&] {
                    Stocks::spendPrice(action);
                    City::runAction(action, "office");
                });
                strategy_.settled("buildingAction", city, std::nullopt, "office");
                // No mini-game was played, so there is no score to report.
                return true;
            }
            case Kind::News: {
                JsonNode entry;
                for (const JsonNode& e : ContentsData::jsonMap()["cityItemsDialog"]) {
                    if (e["name"].str() == move.item) entry = e;
                }
                Map::selectedCity = city;
                book("news", nullptr, move.price, [&] {
                    // The price comes straight off the budget, using the move's own figure and not
                    // a price node.
                    CurrentGame::setBudget(CurrentGame::budget() - move.price);
                    City::announce(entry);
                });
                strategy_.settled("announce", city, std::nullopt, move.item);
                return true;
            }
            case Kind::Office:
                book("office", nullptr, move.price, [&] {
                    Stocks::spendPrice(mapMenuEntry("addPartyOffice"));
                    // The city gets a copy of its own, so that later changes to its office do not
                    // reach the content's template.
                    CurrentGame::setCityItem(city, ContentsData::jsonMap()["cityItems"]["office"].deepCopy());
                    CurrentGame::setBuildingsDoneThisDay(CurrentGame::buildingsDoneThisDay() + 1);
                });
                // From now on bookDay credits this city's building gains to "office".
                boughtOffice_.push_back(city);
                return true;
            case Kind::Travel: travel(city); return true;
            case Kind::Tv: debate(); return true;
            case Kind::Law: lawVote(); return true;
            case Kind::SkipDay:
                book("skipDay", nullptr, 0, [] { Calendar::skipDay(); });
                strategy_.settled("passDay", "", std::nullopt, "");
                // travel, debate and lawVote book their passed day themselves; for a skipped day
                // this flag leaves it to afterDay.
                skippedOnHub_ = true;
                return true;
            case Kind::None: break;
        }
        return false;
    }

    bool buyRoom(const std::string& kind) {
        // The slot is looked up before anything is spent, so a refused room costs nothing. The
        // purchase books only count and budget: a room's votes show up later, through the
        // multiplier in `book` and the staff part in bookDay.
        JsonNode slot = freeRoomSlot();
        if (!slot.exists()) return false;
        const JsonNode room = ContentsData::json()["HQ"]["buildings"][kind];
        Stocks::spendPrice(room);
        slot["prefab"] = kind;
        ActionTally& tally = result_.actions["room"];
        ++tally.count;
        tally.budget += priceOf(room);
        return true;
    }
    void travel(const std::string& city) {
        const JsonNode price = mapMenuEntry("gotoCity");
        Map::selectedCity = city;
        // Drawn before the day passes, at the level the city has now.
        const float s = draw(visitGame(city));
        // Joining the trip passes the day before the drive.
        Stocks::spendPrice(price);
        // The day passes and its drift is booked before `book` takes its first reading, or the
        // buildings' gains would count as the visit's.
        CurrentGame::nextDay();
        bookDay();
        book("visit", "visit", priceOf(price), [&] {
            // A negative draw stands for a drive given up on the way; its price stays booked under
            // "visit".
            if (s < 0.0f) {
                EventSettlement::applyRoadAbandoned();
            } else {
                EventSettlement::applyPlayed(CampaignEvent::Road, s, 0);
            }
        });
        strategy_.settled("road", city, s, "");
    }

    void debate() {
        Map::selectedCity.clear();
        const float s = draw("TV");
        Calendar::passDay();
        bookDay();
        book("TV", "TV", 0, [&] { EventSettlement::applyPlayed(CampaignEvent::Tv, s, 0); });
        strategy_.settled("tv", "", s, "");
    }

    void lawVote() {
        Map::selectedCity.clear();
        const float s = draw("law");
        // Noted before passDay, so that it holds the day of the vote and not the one after.
        Calendar::setLastLawDay(Calendar::daysLeft());
        Calendar::passDay();
        bookDay();
        // The line is at 50: a draw of 50 passes the law, 49.9 fails it. The strategy is told just
        // 100 or 0, not the draw.
        const bool passed = s >= 50.0f;
        book("law", "law", 0, [&] {
            if (passed) {
                EventSettlement::applyLawPassed(0);
            } else {
                EventSettlement::applyLawFailed();
            }
        });
        strategy_.settled("law", "", passed ? 100.0f : 0.0f, "");
    }

    // Back on a hub after the day passed: on a skipped day the chance of a random event, then
    // the forced board when its day has come (instead of the event). One share per day.
    void afterDay() {
        if (skippedOnHub_) bookDay();
        // Tested on the days left after the move, so a board day is noticed on arrival. Nothing
        // more happens once no days are left.
        const bool boardDay = Calendar::daysLeft() > 0 && Calendar::isBoardDay(Calendar::daysLeft());
        if (skippedOnHub_ && !boardDay && Calendar::daysLeft() > 0) RandomEvents::check();
        skippedOnHub_ = false;
        // This entry closes the day just played. On a board day a second one follows below,
        // because the board passes a day of its own and the curve needs a point for it.
        result_.share.push_back(nationalShare());
        if (!boardDay) return;
        Map::selectedCity.clear();
        const float s = draw("board");
        Calendar::passDay();
        bookDay();
        book("board", "board", 0, [&] { EventSettlement::applyPlayed(CampaignEvent::Board, s, 0); });
        strategy_.settled("board", "", s, "");
        result_.share.push_back(nationalShare());
    }

    // Only a strictly higher figure replaces the leader, so a tie goes to the party listed first.
    // Starting below zero lets a party with 0 votes lead; with no parties the name stays empty.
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
    CampaignStrategy strategy_;
    PeriodResult result_;
    // Cities where the player bought an office during this period, as opposed to one the game
    // started with.
    std::vector<std::string> boughtOffice_;
    bool skippedOnHub_ = false;
};

// A sensible player's answers to the random events: money and news are taken; help after a
// disaster moves no votes, so it is not bought.
void answerRandomEvent(const JsonNode& event) {
    // Drawn once and handed on to `choose`, so that the answer settles this same draw.
    const RandomEvents::Drawn drawn = RandomEvents::draw(event);
    for (const JsonNode& choice : event["selections"]) {
        const std::string action = choice["action"].str();
        if (action == "accept" || action == "ignore" || action == "reject") {
            // Skipping the refusal of a donation lets the loop reach "accept" even when "reject"
            // is listed first. Otherwise the first of the three answers in the content's order is
            // taken, and with none of them nothing is chosen.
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
    // Must follow the install, which would put the documents' own value back, and come before the
    // game starts.
    ContentsData::json()["commonParams"]["rivalStrategy"] = setup.rivalStrategy;
    // Nothing is kept: a save per day would only slow the run down.
    RuleHooks::install({[] {}, {}, {}, {}});
    RandomEvents::setShow(answerRandomEvent);
    // Seeded before the game starts, so that draws made while setting it up repeat with the seed
    // as well.
    engine::Random::seed(setup.seed);
    Map::selectedCity.clear();
    Map::canMiniGameRevive = false;
    startHeadlessGame(setup.party, "");
    return Player(setup, success).play();
}

}  // namespace vorn::tools
