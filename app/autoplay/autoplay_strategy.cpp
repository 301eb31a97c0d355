#include "app/autoplay/autoplay_strategy.h"

#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"

namespace vorn {
namespace {

using Kind = CampaignMove::Kind;

// The garage's parts are a luxury: bought only with this much left over besides the reserve.
constexpr int kSpareForGarage = 100;
// A move asked for this often with nothing changed since it was handed out is given up for
// the day: the game did not take it. Fewer would give up a room whose builder is still
// choosing (the headquarters asks again every few seconds).
constexpr int kAsksBeforeGivingUp = 4;
// However many moves are given up in one go, a decision ends.
constexpr int kMostGivenUp = 16;

bool madeOnTheMap(Kind kind) {
    switch (kind) {
        case Kind::NationalSurvey:
        case Kind::Meeting:
        case Kind::Penalty:
        case Kind::Campaign:
        case Kind::News:
        case Kind::Office:
        case Kind::Travel: return true;
        default: return false;
    }
}

}  // namespace

int AutoplayStrategy::reserve() { return CampaignStrategy::reserve(); }

AutoplayStrategy::Snapshot AutoplayStrategy::snapshot() const {
    return {Calendar::daysLeft(),
            CurrentGame::budget(),
            CurrentGame::miniGamesPlayedThisDay(),
            CurrentGame::eventsDoneThisDay(),
            CurrentGame::buildingsDoneThisDay(),
            CurrentGame::getSurveyDay(),
            room_.empty() ? 0 : CurrentGame::getRoomCount(room_),
            results_,
            CurrentGame::city()};
}

CampaignMove AutoplayStrategy::decide() {
    CampaignMove move = shared_.next();
    for (int given = 0; given < kMostGivenUp && move.kind != Kind::None && move == handedOut_ && snapshot() == handedOutAt_;
         ++given) {
        if (++asked_ < kAsksBeforeGivingUp) return move;
        // The game refused it (a limit, a message): given up for today, the next best taken.
        shared_.refuse(move);
        asked_ = 0;
        move = shared_.next();
    }
    return move;
}

void AutoplayStrategy::handOut(const CampaignMove& move) {
    if (!(move == handedOut_ && snapshot() == handedOutAt_)) asked_ = 0;
    // Before the snapshot, which counts the rooms of the kind handed out.
    if (move.kind == Kind::Room) room_ = move.item;
    handedOut_ = move;
    handedOutAt_ = snapshot();
    if (move.kind == Kind::News) cityPlan_ = {CityBot::Plan::Kind::Announce, move.item};
    if (move.kind == Kind::Campaign) cityPlan_ = {CityBot::Plan::Kind::Campaign, move.item};
}

MapPlan AutoplayStrategy::nextOnMap() {
    using Action = MapBot::Action;
    const CampaignMove move = decide();
    if (!madeOnTheMap(move.kind)) return {};
    handOut(move);
    switch (move.kind) {
        case Kind::NationalSurvey: return {"", Action::NationalSurvey};
        case Kind::Meeting: return {move.city, Action::Meeting};
        case Kind::Penalty: return {move.city, Action::Penalty};
        case Kind::Office: return {move.city, Action::Office};
        case Kind::Travel: return {move.city, Action::Travel};
        default: return {move.city, Action::ShowCity};
    }
}

HqBot::Goal AutoplayStrategy::nextAtHq() {
    const CampaignMove move = decide();
    if (move.kind == Kind::None) return HqBot::Goal::Wait;
    // The map's moves are handed out once the map is on screen.
    if (madeOnTheMap(move.kind)) return HqBot::Goal::Map;
    handOut(move);
    switch (move.kind) {
        case Kind::Room: return HqBot::Goal::BuildRoom;
        case Kind::Tv: return HqBot::Goal::Tv;
        case Kind::Law: return HqBot::Goal::Law;
        default: return HqBot::Goal::PassDay;
    }
}

CityBot::Plan AutoplayStrategy::cityPlan() const { return cityPlan_; }

void AutoplayStrategy::noteAction(const AutoplayTrace::Action& action) {
    ++results_;
    shared_.settled(action.kind, action.city, action.success, action.item);
}

std::optional<AutoplayStrategy::GarageItem> AutoplayStrategy::garageItem() {
    const JsonNode fitted = CurrentGame::HQ()["garage"]["bus"]["slots"];
    const std::string current = fitted.HasField("engine") ? fitted["engine"].str() : std::string();
    for (const JsonNode& item : ContentsData::json()["garage"]["bus"]["engine"]["items"]) {
        if (item["currency"].str() != "budget" || item["price"].i() <= 0) continue;
        if (item["var"].str() == current) return std::nullopt;
        return GarageItem{"engine", item["var"].str(), item["price"].i()};
    }
    return std::nullopt;
}

std::optional<AutoplayStrategy::GarageItem> AutoplayStrategy::nextGarageBuy() {
    // A bus that arrives late loses the trip's votes: a faster engine, with money to spare.
    const auto part = garageItem();
    if (!part || !shared_.tried("visit") || shared_.expectedFactor("visit") >= 0.0f || garageDay_ == Calendar::daysLeft() ||
        !CampaignStrategy::affordable(part->price + kSpareForGarage))
        return std::nullopt;
    garageDay_ = Calendar::daysLeft();
    return part;
}

}  // namespace vorn
