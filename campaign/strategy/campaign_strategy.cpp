/*
 * Chooses the campaign's next move from surveys and the results of the player's own plays. next
 * goes through the choices in a fixed order: a room, a national survey, a move in the present city
 * and, when none is left, a way to end the day. Gains are estimated from results_, the past
 * successes of each kind of play, and beliefs_, the share worked out for a city since its last
 * survey. The caller has to report back: settled feeds both after a move has been carried out, and
 * refuse keeps a move from being offered again that day.
 */
#include "campaign/strategy/campaign_strategy.h"

#include <algorithm>
#include <limits>

#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/garage_effects.h"

namespace vorn {
namespace {

using Kind = CampaignMove::Kind;

// Before its first result a player expects the middle of the good half, and holds to it
// as to two results: one bad play does not end a kind for good.
constexpr float kUntriedSuccess = 75.0f;
constexpr int kUntriedWeight = 2;
// The national survey is bought again once it is this many days old.
constexpr int kSurveyDays = 7;
// A room keeps this many days of its salary in the purse when it is bought.
constexpr int kRoomSalaryDays = 5;
// The rooms a player weighs: the law votes one opens, the plays the others multiply.
constexpr const char* kRooms[] = {"hukuk", "saha", "medya"};

JsonNode common() { return ContentsData::commonParams(); }
JsonNode miniGames() { return ContentsData::jsonMap()["miniGames"]; }
int limit(const char* key) { return common()[key].i(); }

JsonNode mapMenuEntry(const std::string& action) {
    for (const JsonNode& entry : ContentsData::jsonMap()["mapMenu"]) {
        if (entry["action"].str() == action) return entry;
    }
    return JsonNode();
}

int priceOf(const JsonNode& node) { return node.exists() ? node["price"].i() : 0; }

// The room the law vote needs, from the law's requirements.
std::string lawRoom() {
    for (const JsonNode& entry : miniGames()["law"]["required"]) {
        if (entry.isTrue("type", "room")) return entry["param"].str();
    }
    return {};
}

// The law's requirements, read without the game's check, which tells the player what is missing.
bool lawOpen() {
    for (const JsonNode& entry : miniGames()["law"]["required"]) {
        if (entry.isTrue("type", "room") && CurrentGame::getRoomCount(entry["param"].str()) == 0) return false;
    }
    return Calendar::lawVoteAllowed();
}

// Gain and price are left out: they are worked out afresh each time, and a refused move has to be
// recognised all the same.
std::string moveKey(const CampaignMove& move) {
    return std::to_string(static_cast<int>(move.kind)) + ":" + move.city + ":" + move.item;
}

// The result points into the vector passed in, so it holds only until that vector changes. An
// empty one gives null, and of equals the first is taken.
const CampaignMove* bestPerBudget(const std::vector<CampaignMove>& moves) {
    const auto best = std::max_element(moves.begin(), moves.end(),
                                       [](const CampaignMove& a, const CampaignMove& b) { return a.perBudget() < b.perBudget(); });
    return best == moves.end() ? nullptr : &*best;
}

}  // namespace

int CampaignStrategy::reserve() { return priceOf(mapMenuEntry("gotoCity")) + 3 * CurrentGame::employeeBudget(); }

bool CampaignStrategy::affordable(int price) { return CurrentGame::budget() - price >= reserve(); }

// Runs on a scale from -100 to 100, where a success of 50 percent is 0. An untried game counts as
// 2 * 75 - 100 = 50. After one perfect play it is (50 * 2 + 100) / 3 = 66.7, after one complete
// failure (50 * 2 - 100) / 3 = 0, so results outweigh the first guess only gradually.
float CampaignStrategy::expectedFactor(const std::string& game) const {
    const double untried = 2.0 * kUntriedSuccess - 100.0;
    const auto found = results_.find(game);
    if (found == results_.end()) return static_cast<float>(untried);
    return static_cast<float>((untried * kUntriedWeight + found->second.first) / (kUntriedWeight + found->second.second));
}

bool CampaignStrategy::tried(const std::string& game) const { return results_.count(game) > 0; }

void CampaignStrategy::noteResult(const std::string& game, float success) {
    auto& [sum, count] = results_[game];
    sum += 2.0 * success - 100.0;
    ++count;
}

float CampaignStrategy::believedShare(const std::string& city) const {
    const JsonNode record = CurrentGame::Map()[city];
    const float survey = record["survey"][CurrentGame::partyShortName()].n();
    const auto found = beliefs_.find(city);
    if (found == beliefs_.end()) return survey;
    const Belief& belief = found->second;
    // A newer survey replaces what the player had worked out since the last one.
    if (belief.surveyDay != record["surveyLastDay"].i() || belief.surveyShare != survey) return survey;
    return survey + belief.moved;
}

void CampaignStrategy::believe(const std::string& city, float factor, float effect) {
    const JsonNode record = CurrentGame::Map()[city];
    if (!record.isObject()) return;
    // Read before the entry is overwritten, since it may rest on the old belief. After a newer
    // survey it equals that survey, and the movement starts again from zero.
    const float share = believedShare(city);
    const float cap = common()["maxVotesLimit"].n();
    // A gain is taken from the room left under the limit and a loss from the share itself, so both
    // slow down near their ends. With a limit of 80, a share of 30, factor 50 and effect 10, the
    // share rises by 50 * 0.5 * 0.1 = 2.5 points; at factor -50 it loses 30 * 0.5 * 0.1 = 1.5.
    const float room = factor > 0.0f ? std::max(cap - share, 0.0f) : share;
    Belief& belief = beliefs_[city];
    const float survey = record["survey"][CurrentGame::partyShortName()].n();
    // share - survey carries over what earlier plays had moved, so several plays on one survey add
    // up.
    belief = {record["surveyLastDay"].i(), survey, share - survey + room * factor * 0.01f * effect * 0.01f};
}

void CampaignStrategy::believeEverywhere(float factor, float effect) {
    for (const std::string& city : CurrentGame::Map().keys()) believe(city, factor, effect);
}

double CampaignStrategy::gainIn(const std::string& city, float factor, float effect) const {
    const float share = believedShare(city);
    const float cap = common()["maxVotesLimit"].n();
    const float room = factor > 0.0f ? std::max(cap - share, 0.0f) : share;
    // The same movement that believe records, weighted with the city's own effect so that cities
    // can be compared and summed.
    return room * factor * 0.01 * effect * 0.01 * CurrentGame::Map()[city]["effect"].n();
}

double CampaignStrategy::nationalGain(float factor, float effect) const {
    double sum = 0.0;
    for (const std::string& city : CurrentGame::Map().keys()) sum += gainIn(city, factor, effect);
    return sum;
}

float CampaignStrategy::playEffect(const char* game) const {
    float effect = miniGames()[game]["effect"].n() * CurrentGame::employeeMiniGameEffect(game);
    // The view compares the text; == on the bare pointers would compare addresses.
    if (std::string_view(game) == "visit") effect *= GarageEffects::busMusicSystemEffect();
    return effect;
}

// What a day of the city's plays brings there, those the purse allows: the worth of the
// leader standing in it.
double CampaignStrategy::dayValue(const std::string& city) const {
    double sum = 0.0;
    for (const char* game : {"meeting", "penalty"}) {
        // A play expected to do harm counts as 0, since it can simply be left out.
        if (affordable(priceOf(miniGames()[game]))) sum += std::max(0.0, gainIn(city, expectedFactor(game), playEffect(game)));
    }
    return sum;
}

double CampaignStrategy::roomValue(const std::string& kind) const {
    const int days = Calendar::daysLeft();
    const JsonNode effects = ContentsData::json()["HQ"]["buildings"][kind]["effects"];
    if (kind == lawRoom()) {
        // One vote now and one more for each full interval after it: with 30 days and an interval
        // of 7 that is 1 + 29 / 7 = 5 in whole numbers. The max keeps an interval of zero from
        // dividing by zero.
        const int laws = 1 + (days - 1) / std::max(1, limit("nextLawDay"));
        const float effect = miniGames()["law"]["effect"].n() * (1.0f + effects["law"]["value"].n() / 100.0f);
        return laws * std::max(0.0, nationalGain(expectedFactor("law"), effect));
    }
    if (kind == "saha") return effects["meeting"]["value"].n() / 100.0 * days * dayValue(CurrentGame::city());
    if (kind == "medya") {
        return effects["TV"]["value"].n() / 100.0 * days * std::max(0.0, nationalGain(expectedFactor("TV"), playEffect("TV")));
    }
    return 0.0;
}

bool CampaignStrategy::refused(const CampaignMove& move) const {
    // The days left are part of the entry, so a refusal lapses by itself when the next day comes.
    return refused_.count({Calendar::daysLeft(), moveKey(move)}) > 0;
}

void CampaignStrategy::refuse(const CampaignMove& move) { refused_.insert({Calendar::daysLeft(), moveKey(move)}); }

// Gathers what is worth doing in one city, with prices but without a look at the purse; next
// filters by that. A group whose daily limit is reached adds nothing, and a city that is not on
// the map gives an empty list.
std::vector<CampaignMove> CampaignStrategy::cityMoves(const std::string& city) const {
    std::vector<CampaignMove> moves;
    if (!CurrentGame::Map()[city].isObject()) return moves;
    if (CurrentGame::miniGamesPlayedThisDay() < limit("maxMiniGamesPerDay")) {
        moves.push_back({Kind::Meeting, city, "", gainIn(city, expectedFactor("meeting"), playEffect("meeting")),
                         priceOf(miniGames()["meeting"])});
        moves.push_back({Kind::Penalty, city, "", gainIn(city, expectedFactor("penalty"), playEffect("penalty")),
                         priceOf(miniGames()["penalty"])});
    }
    const bool office = CurrentGame::getCityItems(city, "office").isObject();
    if (CurrentGame::eventsDoneThisDay() < limit("maxCityEventsPerDay")) {
        if (office) {
            int index = 0;
            for (const JsonNode& action : ContentsData::jsonMap()["cityItemsActions"]["office"]["actions"]) {
                // Counted before the filters, so the number is the action's place in the full list
                // and not among those that pass.
                const std::string line = std::to_string(index++);
                if (action["action"].str() != "forVote") continue;
                if (action.isTrue("mustThere") && city != CurrentGame::city()) continue;
                if (action.isTrue("mustRuler") && !CurrentGame::iAmTheRuler()) continue;
                moves.push_back({Kind::Campaign, city, line, gainIn(city, action["vote"].n(), 100.0f), priceOf(action)});
            }
        }
        if (!CurrentGame::iAmTheRuler()) {
            // In opposition a plot is announced in the press: the best value of the list.
            std::vector<CampaignMove> news;
            for (const JsonNode& entry : ContentsData::jsonMap()["cityItemsDialog"]) {
                news.push_back({Kind::News, city, entry["name"].str(), gainIn(city, entry["newsVote"].n(), 100.0f),
                                entry["newsPrice"].i()});
            }
            // Refused plots go before the best is picked, so the next best can take the place of
            // one that was turned down.
            std::erase_if(news, [this](const CampaignMove& m) { return refused(m); });
            if (const CampaignMove* best = bestPerBudget(news)) moves.push_back(*best);
        }
    }
    if (!office && CurrentGame::buildingsDoneThisDay() < limit("maxBuildingsPerDay")) {
        // Its daily drift over the days that are left, and what it earns beyond its price before
        // the count, spent on the town's best paid play.
        const JsonNode effects = ContentsData::jsonMap()["cityItemsEffects"]["office"];
        const int price = priceOf(mapMenuEntry("addPartyOffice"));
        const int days = Calendar::daysLeft();
        double gain = gainIn(city, effects["votes"][0].n(), 100.0f) * days;
        const double surplus = effects["budget"][0].n() * days - price;
        // This needs the plays already gathered in moves. For example, an office that earns 500 a
        // day for 10 days at a price of 3000 leaves 2000; if the best paid play brings 0.001 per
        // unit of money, the office gains another 2.
        if (surplus > 0.0) {
            double bestPaid = 0.0;
            for (const CampaignMove& move : moves) {
                if (move.price > 0) bestPaid = std::max(bestPaid, move.perBudget());
            }
            gain += surplus * bestPaid;
        }
        moves.push_back({Kind::Office, city, "", gain, price});
    }
    std::erase_if(moves, [this](const CampaignMove& m) { return m.gain <= 0.0 || refused(m); });
    return moves;
}

std::optional<CampaignMove> CampaignStrategy::roomToBuy() const {
    const JsonNode buildings = ContentsData::json()["HQ"]["buildings"];
    if (!freeRoomSlot().exists()) return std::nullopt;
    double townPerBudget = 0.0;
    for (const CampaignMove& move : cityMoves(CurrentGame::city())) {
        if (move.price > 0) townPerBudget = std::max(townPerBudget, move.perBudget());
    }
    // While the law is untried and its room missing, no other room takes the money it needs.
    const std::string legal = lawRoom();
    const bool legalFirst = !legal.empty() && !tried("law") && CurrentGame::getRoomCount(legal) == 0;
    for (const char* kind : kRooms) {
        const JsonNode room = buildings[kind];
        // legal is a string, so this compares text. The other rooms stay barred even when the
        // legal room itself is too dear today.
        if (legalFirst && kind != legal) continue;
        if (!room.isObject() || CurrentGame::getRoomCount(kind) > 0) continue;
        const int price = priceOf(room);
        const int salary = room["salary"].i();
        CampaignMove move{Kind::Room, "", kind, roomValue(kind), price};
        // The purse must cover the price and five days' salary on top of the reserve, while the
        // worth below is set against the salary of all the days left: at price 2000, salary 100
        // and 20 days, 2500 must be free but the cost is 4000.
        if (refused(move) || !affordable(price + kRoomSalaryDays * salary)) continue;
        // The law vote is tried once, so its room comes before its worth is known.
        const bool toTryTheLaw = legalFirst && kind == legal;
        const double cost = price + static_cast<double>(salary) * Calendar::daysLeft();
        if (toTryTheLaw || (move.gain > 0.0 && move.gain / cost >= townPerBudget)) return move;
    }
    return std::nullopt;
}

CampaignMove CampaignStrategy::endOfDay() const {
    const std::string here = CurrentGame::city();
    std::vector<CampaignMove> moves;
    const JsonNode gotoCity = mapMenuEntry("gotoCity");
    // The reserve is kept for this very trip.
    if (CurrentGame::budget() >= reserve()) {
        const double stay = dayValue(here);
        const float drive = expectedFactor("visit");
        const float effect = playEffect("visit");
        // Starts below any value so that the least bad city is found even if all would lose; the
        // comparison with the skipped day at the end decides whether the trip is made.
        CampaignMove trip{Kind::Travel, "", "", -std::numeric_limits<double>::infinity(), priceOf(gotoCity)};
        for (const std::string& city : CurrentGame::Map().keys()) {
            if (city == here) continue;
            const double value = gainIn(city, drive, effect) + dayValue(city) - stay;
            if (value > trip.gain && !refused({Kind::Travel, city, "", 0.0, 0})) {
                trip.gain = value;
                trip.city = city;
            }
        }
        if (!trip.city.empty()) moves.push_back(trip);
    }
    const bool law = lawOpen();
    CampaignMove tv{Kind::Tv, "", "", nationalGain(expectedFactor("TV"), playEffect("TV")), 0};
    CampaignMove vote{Kind::Law, "", "", law ? nationalGain(expectedFactor("law"), playEffect("law")) : 0.0, 0};
    // Each of the two is played once before its results judge it.
    if (law && !tried("law") && !refused(vote)) return vote;
    if (!tried("TV") && !refused(tv)) return tv;
    moves.push_back(tv);
    if (law) moves.push_back(vote);
    std::erase_if(moves, [this](const CampaignMove& m) { return refused(m); });
    // Skipping is the baseline, with the loss it is expected to bring across the cities. Another
    // move must beat it strictly and by gain alone, without regard to price. It is not checked
    // against refusals, so there is always an answer.
    CampaignMove skip{Kind::SkipDay, "", "", nationalGain(-100.0f, common()["passDayVotesEffect"].n()), 0};
    for (const CampaignMove& move : moves) {
        if (move.gain > skip.gain) skip = move;
    }
    return skip;
}

CampaignMove CampaignStrategy::next() const {
    if (Calendar::daysLeft() <= 0) return {};
    if (auto room = roomToBuy()) return *room;
    const JsonNode survey = mapMenuEntry("allSurvey");
    const CampaignMove nationalSurvey{Kind::NationalSurvey, "", "", 0.0, priceOf(survey)};
    if (survey.exists() && CurrentGame::getSurveyDay() - Calendar::daysLeft() >= kSurveyDays &&
        affordable(nationalSurvey.price) && !refused(nationalSurvey))
        return nationalSurvey;
    std::vector<CampaignMove> moves = cityMoves(CurrentGame::city());
    std::erase_if(moves, [](const CampaignMove& m) { return !affordable(m.price); });
    // Each play is tried once before its results judge it.
    for (const CampaignMove& move : moves) {
        if ((move.kind == Kind::Meeting && !tried("meeting")) || (move.kind == Kind::Penalty && !tried("penalty"))) return move;
    }
    if (const CampaignMove* best = bestPerBudget(moves)) return *best;
    return endOfDay();
}

void CampaignStrategy::settled(const std::string& kind, const std::string& city, std::optional<float> success,
                               const std::string& item) {
    // A play reported without a result is judged like a complete failure, with a factor of -100.
    const float s = std::max(0.0f, success.value_or(0.0f));
    if (kind == "meeting" || kind == "penalty") {
        noteResult(kind, s);
        // The belief moves by what the play really reached, not by the expectation: a success of
        // 75 gives a factor of 50, one of 30 gives -40.
        believe(city, 2.0f * s - 100.0f, playEffect(kind.c_str()));
    } else if (kind == "road") {
        noteResult("visit", s);
        believe(city, 2.0f * s - 100.0f, playEffect("visit"));
    } else if (kind == "tv" || kind == "board") {
        const char* game = kind == "tv" ? "TV" : "board";
        noteResult(game, s);
        believeEverywhere(2.0f * s - 100.0f, playEffect(game));
    } else if (kind == "law") {
        // The vote passes or fails as a whole; a failed one has no staff to soften it.
        const bool passed = s >= 50.0f;
        // A vote at 51 counts as fully won and one at 49 as fully lost, both in the record and in
        // the cities.
        noteResult("law", passed ? 100.0f : 0.0f);
        believeEverywhere(passed ? 100.0f : -100.0f, passed ? playEffect("law") : miniGames()["law"]["effect"].n());
    } else if (kind == "announce") {
        for (const JsonNode& entry : ContentsData::jsonMap()["cityItemsDialog"]) {
            if (entry["name"].str() == item) believe(city, entry["newsVote"].n(), 100.0f);
        }
    } else if (kind == "buildingAction") {
        for (const JsonNode& action : ContentsData::jsonMap()["cityItemsActions"][item]["actions"]) {
            if (action["action"].str() == "forVote") believe(city, action["vote"].n(), 100.0f);
        }
    } else if (kind == "passDay") {
        believeEverywhere(-100.0f, common()["passDayVotesEffect"].n());
    }
}

// Takes floors and slots in their order and returns the first that is empty and not reserved.
// Callers must test exists(), because with no slot free the node is an empty one.
JsonNode freeRoomSlot() {
    for (const JsonNode& floor : CurrentGame::HQ()["floors"]) {
        for (JsonNode slot : floor["slots"]) {
            if (slot["prefab"].str() == "empty" && !slot["reserved"].b()) return slot;
        }
    }
    return JsonNode();
}

}  // namespace vorn
