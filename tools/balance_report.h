#pragma once
// The balance run's report: the periods grouped by rival strategy, starting party and skill
// (win rate, the player's national share over the days), and the votes each kind of action
// brought per budget spent, with the kinds that bring more than three times the median.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tools/balance_player.h"

namespace vorn::tools {

// One period's result as a line of the run records, and back.
nlohmann::ordered_json periodToJson(const PeriodResult& result);
PeriodResult periodFromJson(const nlohmann::json& line);

struct BalanceGroup {
    std::string rivalStrategy;
    std::string party;
    float skill = 0.0f;
    int runs = 0;
    int wins = 0;
    std::vector<double> shareByDay;  // mean over the runs
    std::map<std::string, ActionTally> actions;

    double winRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
    double finalShare() const { return shareByDay.empty() ? 0.0 : shareByDay.back(); }
};

struct BalanceReport {
    unsigned seed = 0;
    int runsPerGroup = 0;
    std::vector<BalanceGroup> groups;  // in the order the results came in, first seen first
    // Pooled over every group: share points per budget unit, for the kinds that cost budget.
    std::map<std::string, double> votesPerBudget;
    double medianVotesPerBudget = 0.0;

    // `results` in run order; the groups keep the order in which they first appear.
    static BalanceReport build(unsigned seed, int runsPerGroup, const std::vector<PeriodResult>& results);
    nlohmann::ordered_json toJson() const;
    std::string table() const;
    // The kinds above three times the median, most first.
    std::vector<std::string> overMedian(double factor = 3.0) const;
};

}  // namespace vorn::tools
