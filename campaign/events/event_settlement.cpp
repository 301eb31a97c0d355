/*
 * Turns one finished outcome into its lasting effects: a vote change, a day-summary line and,
 * depending on the case, an analytics report, score data, a city event and the leader's arrival.
 * The contract from contractOf supplies the keys and says whether the event counts for every city
 * or just the selected one. The helpers read Map::selectedCity at the moment of the call, so it
 * must still name the city the action was for. Callers draw a delegated value with drawVice or
 * drawPlane first and hand it to applyVice or applyPlane.
 */
#include "campaign/events/event_settlement.h"

#include <cmath>
#include <string>

#include "campaign/map/map.h"
#include "core/analytics_utils.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/garage_effects.h"
#include "state/lang.h"
#include "state/score_utils.h"

namespace vorn {
namespace {

// The event name is the contract's analytics name with the suffix attached; without a current
// analytics object the report is skipped and the rest of the settlement goes on.
void report(const EventContract& contract, std::string_view suffix, float value) {
    if (AnalyticsUtils* analytics = AnalyticsUtils::current()) {
        analytics->logMiniGameComplete(std::string(contract.analytics) + std::string(suffix), value);
    }
}

// A text for every city takes no argument, while a city-bound one gets the selected city's name as
// its only argument.
void summary(const EventContract& contract, std::string_view key) {
    if (contract.everyCity) {
        Calendar::addToSummary(Lang::text(key, {}));
    } else {
        Calendar::addToSummary(Lang::text(key, {Map::selectedCity}));
    }
}

void addVotes(const EventContract& contract, float factor, float effect) {
    if (contract.everyCity) {
        CurrentGame::AddVotes(factor, effect);
    } else {
        CurrentGame::AddVotes(factor, effect, Map::selectedCity);
    }
}

// Does nothing for an event whose contract names no city event, or when no city is selected, since
// the event is stored under the city's name.
void storeCityEvent(const EventContract& contract) {
    if (contract.cityEvent.empty() || Map::selectedCity.empty()) return;
    const JsonNode templ = ContentsData::jsonMap()["cityEvents"][contract.cityEvent];
    CurrentGame::setCityEvent(Map::selectedCity, templ);
}

// Cuts the fraction off before comparing, so 99.9 becomes 99 and is not perfect, while 100.0 is.
bool perfect(float s) { return static_cast<int>(s) == 100; }

// Levels count from 0 and the score datum from 1, so the first level is stored as 1.
int perfectLevel(CampaignEvent event, int level) {
    return event == CampaignEvent::Road ? Map::selectedCityLevel() + 1 : level + 1;
}

JsonNode miniGame(CampaignEvent event) { return ContentsData::jsonMap()["miniGames"][contractOf(event).contentKey]; }

// The visit's common tail once its votes are known: the leader arrives.
void arrive() {
    if (!Map::selectedCity.empty()) CurrentGame::setCity(Map::selectedCity);
}

}  // namespace

// Staff and bus bonuses multiply the content's effect, so a multiplier of 1 leaves it as it is.
float EventSettlement::playedEffect(CampaignEvent event) {
    const EventContract& contract = contractOf(event);
    float effect = eventEffect(event) * CurrentGame::employeeMiniGameEffect(contract.contentKey);
    if (event == CampaignEvent::Road) effect *= GarageEffects::busMusicSystemEffect();
    return effect;
}

// Exactly 50 is reported and summarised as a failure though its vote factor is 2 × 50 − 100 = 0. A
// result of 75 gives +50 and one of 20 gives −60. On the road the leader arrives whatever the
// score.
void EventSettlement::applyPlayed(CampaignEvent event, float s, int level) {
    const EventContract& contract = contractOf(event);
    const bool success = s > 50.0f;
    report(contract, success ? "_success" : "_fail", s);
    if (perfect(s)) ScoreUtils::addData(contract.perfectDatum, static_cast<float>(perfectLevel(event, level)));
    if (event == CampaignEvent::Road) arrive();
    summary(contract, success ? contract.summarySuccess : contract.summaryFail);
    addVotes(contract, 2.0f * s - 100.0f, playedEffect(event));
    storeCityEvent(contract);
}

// Settles like a played result of 0 (2 × 0 − 100 = −100), but without arrive(), so the current
// city stays what it was.
void EventSettlement::applyRoadAbandoned() {
    const EventContract& contract = contractOf(CampaignEvent::Road);
    report(contract, "_fail", 0.0f);
    summary(contract, contract.summaryFail);
    addVotes(contract, -100.0f, playedEffect(CampaignEvent::Road));
    storeCityEvent(contract);
}

// A passed law counts as a full result: the perfect datum is added without a test, and the factor
// 100 equals that of a played 100 %.
void EventSettlement::applyLawPassed(int level) {
    const EventContract& contract = contractOf(CampaignEvent::Law);
    summary(contract, contract.summarySuccess);
    ScoreUtils::addData(contract.perfectDatum, static_cast<float>(level + 1));
    report(contract, "_success", 100.0f);
    addVotes(contract, 100.0f, playedEffect(CampaignEvent::Law));
}

void EventSettlement::applyLawFailed() {
    const EventContract& contract = contractOf(CampaignEvent::Law);
    summary(contract, contract.summaryFail);
    report(contract, "_fail", 0.0f);
    addVotes(contract, -100.0f, eventEffect(CampaignEvent::Law));
}

// The drawn value is itself the vote factor: 40 adds 40, where a played 40 would give −20. Events
// other than the debate and the penalty take the meeting's summary line.
void EventSettlement::applyVice(CampaignEvent event, float v) {
    const EventContract& contract = contractOf(event);
    report(contract, "_vice_success", v);
    const char* key = event == CampaignEvent::Tv        ? "DAY_SUMMARY_TV_VICE_SUCCESS"
                      : event == CampaignEvent::Penalty ? "DAY_SUMMARY_PENALTY_VICE_SUCCESS"
                                                        : "DAY_SUMMARY_MEETING_VICE_SUCCESS";
    summary(contract, key);
    addVotes(contract, v, eventEffect(event) * CurrentGame::employeeMiniGameEffect(contract.contentKey));
    storeCityEvent(contract);
}

void EventSettlement::applyPlane(float v) {
    const EventContract& contract = contractOf(CampaignEvent::Road);
    report(contract, "_plane_video", v);
    summary(contract, contract.summarySuccess);
    addVotes(contract, v, playedEffect(CampaignEvent::Road));
    storeCityEvent(contract);
    arrive();
}

void EventSettlement::applySimulated(CampaignEvent event, float s) {
    const EventContract& contract = contractOf(event);
    switch (event) {
        case CampaignEvent::Meeting:
        case CampaignEvent::Penalty:
            if (perfect(s)) ScoreUtils::addData(contract.perfectDatum, static_cast<float>(Map::selectedCityLevel() + 1));
            summary(contract, contract.summarySuccess);
            addVotes(contract, s, eventEffect(event));
            storeCityEvent(contract);
            break;
        case CampaignEvent::Road:
            if (perfect(s)) ScoreUtils::addData(contract.perfectDatum, static_cast<float>(Map::selectedCityLevel() + 1));
            summary(contract, contract.summarySuccess);
            addVotes(contract, 2.0f * s - 100.0f, playedEffect(CampaignEvent::Road));
            storeCityEvent(contract);
            arrive();
            break;
        // Choosing the test-mode result skips the council question in EventStart::answer, which
        // otherwise records the law day, so it is recorded here before sharing the debate's
        // settlement.
        case CampaignEvent::Law:
            Calendar::setLastLawDay(Calendar::daysLeft());
            [[fallthrough]];
        case CampaignEvent::Tv:
        case CampaignEvent::Board:
            // These events have no city level to record, so a perfect result adds a plain 1.
            if (perfect(s)) ScoreUtils::addData(contract.perfectDatum, 1.0f);
            summary(contract, contract.summarySuccess);
            addVotes(contract, s, eventEffect(event));
            break;
    }
}

float EventSettlement::drawVice(CampaignEvent event) { return miniGame(event)["vice"].rand(); }

float EventSettlement::drawPlane() { return miniGame(CampaignEvent::Road)["plane"].rand(); }

}  // namespace vorn
