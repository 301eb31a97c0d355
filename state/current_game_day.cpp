// Passing a day and starting a new period.
#include <chrono>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/day_report.h"
#include "state/lang.h"
#include "state/poll_history.h"
#include "state/rule_hooks.h"
#include "state/score_utils.h"

namespace vorn {

namespace {

// "targeted" rivals go where a visit gains them most; anything else keeps the even draw.
std::string rivalCity(const std::string& party) {
    // Only the exact word "targeted" picks the other way; a missing or misspelt setting falls
    // through to the random draw.
    if (ContentsData::json()["commonParams"]["rivalStrategy"].str() == "targeted") return CurrentGame::getTargetedCity(party);
    return CurrentGame::getUnvisitedCity(party);
}

void rivalVisits() {
    const std::string player = CurrentGame::partyShortName();
    const JsonNode contentParties = ContentsData::json()["parties"];
    JsonNode data = CurrentGame::partyData();
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string party(it.key());
        if (party == player || !contentParties.HasField(party)) continue;
        const JsonNode visitVotes = contentParties[party]["behaviour"]["visitVotes"];
        // The draw runs from 0 to 100, so odds is a percentage: at 30 a draw of 12 visits and one
        // of 45 skips the party for today.
        if (!(engine::Random::range(0.0f, 100.0f) < visitVotes["odds"].n())) continue;
        const std::string city = rivalCity(party);
        // An empty name means no candidate was left, as when the party's "visit" list already
        // covers them all.
        if (city.empty()) continue;
        const float change = engine::Random::range(visitVotes["min"].n(), visitVotes["max"].n());
        // At effect 100 a gain is a percentage of the room below maxVotesLimit: a draw of 10 for a
        // party at 30 under a limit of 80 adds 5 points in the city, taken from the others by
        // their shares.
        CurrentGame::AddVotes(party, change, 100.0f, city);
        DayReport::last().visits.push_back({party, city, change});
        (*it).SetGetField("visit", JsonNode::array()).add(city);
        Calendar::addToSummary(Lang::text("DAY_SUMMARY_OTHER_PARTY_MEETING", {contentParties[party]["title"].str(), city}));
    }
}

// The buildings' vote drift and income; returns the income.
int buildingsDay() {
    const std::string player = CurrentGame::partyShortName();
    const float staffVotes = CurrentGame::employeeVoteEffect();
    int income = 0;
    JsonNode national = CurrentGame::parties()["votes"];
    for (const auto& city : CurrentGame::Map().keys()) {
        // AddVotes changes the node that national refers to, so this is read anew for each city
        // and the difference after the call is that city's gain alone.
        const float before = national[player].n();
        CurrentGame::AddVotes(player, CurrentGame::getCityItemsEffect(city, "votes") + staffVotes, 100.0f, city);
        DayReport::last().buildings.push_back({city, national[player].n() - before});
        // Rounded city by city, with halves going to the even number by default: two cities at 2.5
        // bring in 4, not 5.
        income += static_cast<int>(std::nearbyint(CurrentGame::getCityItemsEffect(city, "budget")));
    }
    CurrentGame::setBudget(CurrentGame::budget() + income);
    return income;
}

void reportDay(int income, int salaries) {
    RuleReports* analytics = RuleHooks::reports();
    if (!analytics) return;
    if (CurrentGame::budget() <= 4) analytics->logBudgetUnder5("budget_below_5", salaries);
    // The day's balance is tested apart from the budget: income 12 with salaries 8 leaves 4 and is
    // logged, with salaries 7 it is not.
    if (income - salaries <= 4) analytics->logBudgetUnder5("income_below_5", salaries);
    switch (Calendar::currentDay()) {
        case 10: analytics->logSimpleEvent("days_passed_10"); break;
        case 30: analytics->logSimpleEvent("days_passed_30"); break;
        case 60: analytics->logSimpleEvent("days_passed_60"); break;
        default: break;
    }
    analytics->logDay("day_passed");
}

}  // namespace

void CurrentGame::nextDay() {
    const auto started = std::chrono::steady_clock::now();
    Calendar::setDaysLeft(Calendar::daysLeft() - 1);
    // Both steps below append to the report, so without this it would pile up the entries of
    // earlier days.
    DayReport::last() = {};
    rivalVisits();
    const int income = buildingsDay();
    const int salaries = employeeBudget();
    DayReport::last().income = income;
    DayReport::last().salaries = salaries;
    setBudget(budget() - salaries);
    reportDay(income, salaries);
    PollHistory::record();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    char line[48];
    std::snprintf(line, sizeof line, "sn: %.6f", seconds);
    engine::Log::info(line);
    RuleHooks::save();
}

void CurrentGame::nextPeriod() {
    ScoreUtils::setStartVotes();
    const std::string player = partyShortName();
    JsonNode data = partyData();
    for (auto it = data.begin(); it != data.end(); ++it) {
        // Dropping the list makes a rival's cities open to visits again; the player's own entry is
        // kept.
        if (it.key() != player) (*it).remove("visit");
    }
    setExtraTaxThisPeriod(0);
    PollHistory::clear();
    // From here ElectionRecord::counted() is false, as the stored result belongs to the period
    // before, and restoreBalcony() can match that result.
    Calendar::setElectionPeriod(Calendar::electionPeriod() + 1);
    Calendar::setDaysLeft(ContentsData::json()["commonParams"]["totalDays"].i());
    Calendar::setLastLawDay(1000);
    RuleHooks::save();
}

}  // namespace vorn
