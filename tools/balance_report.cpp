/*
 * Turns played periods into the figures of the balance report. periodToJson and periodFromJson
 * carry one period through a line of text without rounding; `build` sorts the periods into groups,
 * averages their shares and works out what each kind of action brought for its budget. toJson and
 * table only read the finished report, and rounding is left to them, so sums and comparisons use
 * the full values. Both take their list of outstanding kinds from overMedian.
 */
#include "tools/balance_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace vorn::tools {

namespace {

// Printed figures carry what a designer reads, not float noise.
double rounded(double value, int digits = 4) {
    // For 12.34567 and 4 digits: 123456.7 is rounded to 123457 and divided back to 12.3457. Halves
    // go away from zero.
    const double scale = std::pow(10.0, digits);
    return std::round(value * scale) / scale;
}

// A survey buys knowledge, not votes: it is shown but left out of the median.
bool buysInformation(const std::string& kind) { return kind == "survey"; }

std::string format(const char* pattern, double value) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

}  // namespace

nlohmann::ordered_json periodToJson(const PeriodResult& result) {
    nlohmann::ordered_json line;
    line["party"] = result.party;
    // The float widens to a double and comes back unchanged from the text, which `build` relies on
    // when it compares skills with ==.
    line["skill"] = result.skill;
    line["rivalStrategy"] = result.rivalStrategy;
    line["winner"] = result.winner;
    line["share"] = result.share;
    // Made an object explicitly, so that a period without actions gives {} and not null.
    nlohmann::ordered_json actions = nlohmann::ordered_json::object();
    for (const auto& [kind, tally] : result.actions) {
        actions[kind] = {{"count", tally.count}, {"budget", tally.budget}, {"votes", tally.votes}};
    }
    line["actions"] = actions;
    return line;
}

// at() throws on a missing key, so a damaged line cannot pass as a period full of zeros.
PeriodResult periodFromJson(const nlohmann::json& line) {
    PeriodResult result;
    result.party = line.at("party").get<std::string>();
    result.skill = line.at("skill").get<float>();
    result.rivalStrategy = line.at("rivalStrategy").get<std::string>();
    result.winner = line.at("winner").get<std::string>();
    result.share = line.at("share").get<std::vector<double>>();
    for (const auto& [kind, tally] : line.at("actions").items()) {
        result.actions[kind] = {tally.at("count").get<int>(), tally.at("budget").get<int>(), tally.at("votes").get<double>()};
    }
    return result;
}

// Groups appear in the order their first period comes, so the order of `results` decides the order
// of the report.
BalanceReport BalanceReport::build(unsigned seed, int runsPerGroup, const std::vector<PeriodResult>& results) {
    BalanceReport report;
    report.seed = seed;
    report.runsPerGroup = runsPerGroup;
    std::map<std::string, ActionTally> pooled;
    for (const PeriodResult& result : results) {
        auto group = std::find_if(report.groups.begin(), report.groups.end(), [&](const BalanceGroup& g) {
            // Exact comparison of floats works here because the runs of one group carry the same
            // skill value, not one computed anew.
            return g.rivalStrategy == result.rivalStrategy && g.party == result.party && g.skill == result.skill;
        });
        if (group == report.groups.end()) {
            report.groups.push_back({result.rivalStrategy, result.party, result.skill, 0, 0, {}, {}});
            // push_back may move the groups in memory, so the iterator is taken again.
            group = report.groups.end() - 1;
        }
        ++group->runs;
        if (result.won()) ++group->wins;
        // Until the division below, shareByDay holds sums. It grows to the longest period seen,
        // with new days starting at 0.
        if (group->shareByDay.size() < result.share.size()) group->shareByDay.resize(result.share.size(), 0.0);
        for (std::size_t day = 0; day < result.share.size(); ++day) group->shareByDay[day] += result.share[day];
        for (const auto& [kind, tally] : result.actions) {
            // One pass feeds both the group's totals and the pool over all groups. Adding a key to
            // a std::map leaves the other entries in place, so the pointers hold.
            for (ActionTally* sum : {&group->actions[kind], &pooled[kind]}) {
                sum->count += tally.count;
                sum->budget += tally.budget;
                sum->votes += tally.votes;
            }
        }
    }
    for (BalanceGroup& group : report.groups) {
        // A group is created together with its first period, so `runs` is at least 1. The action
        // totals stay sums and are not averaged.
        for (double& share : group.shareByDay) share /= group.runs;
    }
    std::vector<double> ratios;
    for (const auto& [kind, tally] : pooled) {
        // A kind that cost nothing has no ratio; leaving it out also keeps it from pulling on the
        // median.
        if (tally.budget <= 0) continue;
        const double ratio = tally.votes / tally.budget;
        report.votesPerBudget[kind] = ratio;
        if (!buysInformation(kind)) ratios.push_back(ratio);
    }
    if (!ratios.empty()) {
        std::sort(ratios.begin(), ratios.end());
        const std::size_t n = ratios.size();
        // An even count takes the mean of the middle two: 0.01, 0.02, 0.04 and 0.10 give 0.03.
        report.medianVotesPerBudget = n % 2 ? ratios[n / 2] : (ratios[n / 2 - 1] + ratios[n / 2]) / 2.0;
    }
    return report;
}

std::vector<std::string> BalanceReport::overMedian(double factor) const {
    std::vector<std::pair<double, std::string>> over;
    for (const auto& [kind, ratio] : votesPerBudget) {
        // A multiple of a zero or negative median would say nothing, so then no kind is reported.
        // With a median of 0.02 and a factor of 3 the line is 0.06: 0.07 is over it, 0.05 is not.
        if (medianVotesPerBudget > 0.0 && !buysInformation(kind) && ratio > factor * medianVotesPerBudget) over.emplace_back(ratio, kind);
    }
    // Sorting through reverse iterators puts the highest ratio first.
    std::sort(over.rbegin(), over.rend());
    std::vector<std::string> kinds;
    for (const auto& [ratio, kind] : over) kinds.push_back(kind);
    return kinds;
}

nlohmann::ordered_json BalanceReport::toJson() const {
    nlohmann::ordered_json json;
    json["seed"] = seed;
    json["runs"] = runsPerGroup;
    nlohmann::ordered_json groupList = nlohmann::ordered_json::array();
    for (const BalanceGroup& group : groups) {
        nlohmann::ordered_json g;
        g["rivalStrategy"] = group.rivalStrategy;
        g["party"] = group.party;
        // A float of 0.7 widens to about 0.69999999; rounding writes it as 0.7 again.
        g["skill"] = rounded(group.skill, 3);
        g["runs"] = group.runs;
        g["wins"] = group.wins;
        g["winRate"] = rounded(group.winRate());
        g["finalShare"] = rounded(group.finalShare());
        nlohmann::ordered_json days = nlohmann::ordered_json::array();
        for (double share : group.shareByDay) days.push_back(rounded(share));
        g["shareByDay"] = days;
        nlohmann::ordered_json actions = nlohmann::ordered_json::object();
        for (const auto& [kind, tally] : group.actions) {
            nlohmann::ordered_json a = {{"count", tally.count}, {"budget", tally.budget}, {"votes", rounded(tally.votes)}};
            // A free action gets null, since 0 would read as a purchase that brought nothing.
            a["votesPerBudget"] = tally.budget > 0 ? nlohmann::ordered_json(rounded(tally.votes / tally.budget, 6)) : nullptr;
            actions[kind] = a;
        }
        g["actions"] = actions;
        groupList.push_back(g);
    }
    json["groups"] = groupList;
    nlohmann::ordered_json perBudget = nlohmann::ordered_json::object();
    for (const auto& [kind, ratio] : votesPerBudget) perBudget[kind] = rounded(ratio, 6);
    json["votesPerBudget"] = {{"median", rounded(medianVotesPerBudget, 6)}, {"kinds", perBudget}, {"over3xMedian", overMedian()}};
    return json;
}

std::string BalanceReport::table() const {
    std::string out;
    std::vector<std::string> strategies;
    for (const BalanceGroup& g : groups) {
        // Strategies become the columns of the first table, in the order the groups bring them.
        if (std::find(strategies.begin(), strategies.end(), g.rivalStrategy) == strategies.end()) strategies.push_back(g.rivalStrategy);
    }
    const auto find = [this](const std::string& strategy, const std::string& party, float skill) -> const BalanceGroup* {
        for (const BalanceGroup& g : groups) {
            if (g.rivalStrategy == strategy && g.party == party && g.skill == skill) return &g;
        }
        return nullptr;
    };

    out += "win rate and final national share by starting party and skill (" + std::to_string(runsPerGroup) + " periods each)\n";
    out += "party    skill";
    // Each column is 26 characters wide: 2 spaces, the name set right in 12, and 12 for the
    // headings. The rows below fill the same 26, so a width changed here must change there too.
    // The min keeps a long name from making the padding wrap below zero.
    for (const auto& s : strategies) out += "  " + std::string(12 - std::min<std::size_t>(12, s.size()), ' ') + s + " win   share";
    out += "\n";
    std::set<std::pair<std::string, float>> seen;
    for (const BalanceGroup& g : groups) {
        // Each party and skill gets one row, at its first group; the other strategies' groups are
        // looked up as columns.
        if (!seen.insert({g.party, g.skill}).second) continue;
        char row[64];
        std::snprintf(row, sizeof row, "%-8s %5.2f", g.party.c_str(), g.skill);
        out += row;
        for (const auto& s : strategies) {
            const BalanceGroup* at = find(s, g.party, g.skill);
            if (!at) {
                out += std::string(26, ' ');
                continue;
            }
            std::snprintf(row, sizeof row, "  %15.1f %% %6.2f", 100.0 * at->winRate(), at->finalShare());
            out += row;
        }
        out += "\n";
    }

    out += "\nnational share over the days (mean)\n";
    for (const BalanceGroup& g : groups) {
        char head[64];
        std::snprintf(head, sizeof head, "%-9s %-8s %4.2f:", g.rivalStrategy.c_str(), g.party.c_str(), g.skill);
        out += head;
        // Aims at about seven figures per line. With 31 entries the step is 30 / 6 = 5 and days 0,
        // 5 and so on to 30 are printed; with 32 the step is still 5, day 31 would be missed, and
        // the next check adds the final share. Short lists use a step of 1.
        const std::size_t step = std::max<std::size_t>(1, (g.shareByDay.size() - 1) / 6);
        for (std::size_t day = 0; day < g.shareByDay.size(); day += step) out += format(" %6.2f", g.shareByDay[day]);
        if ((g.shareByDay.size() - 1) % step) out += format(" %6.2f", g.finalShare());
        out += "\n";
    }

    out += "\nvotes per budget spent, by kind of action (share points per 100 budget, all groups)\n";
    // The report keeps only the ratios, so the totals are summed again from the groups.
    std::map<std::string, ActionTally> pooled;
    for (const BalanceGroup& g : groups) {
        for (const auto& [kind, tally] : g.actions) {
            pooled[kind].count += tally.count;
            pooled[kind].budget += tally.budget;
            pooled[kind].votes += tally.votes;
        }
    }
    const std::vector<std::string> over = overMedian();
    for (const auto& [kind, tally] : pooled) {
        char row[160];
        // A kind can hold votes or budget without a count, as "room" does from staff effects and
        // salaries, so the division is guarded.
        const double perAction = tally.count ? tally.votes / tally.count : 0.0;
        if (tally.budget > 0) {
            const bool flagged = std::find(over.begin(), over.end(), kind) != over.end();
            // The ratio is shown per 100 budget: 6 votes for 400 budget print as 1.500.
            std::snprintf(row, sizeof row, "%-10s %8d actions %9d budget %9.2f votes  %8.3f per 100  %6.3f per action%s\n",
                          kind.c_str(), tally.count, tally.budget, tally.votes, 100.0 * tally.votes / tally.budget, perAction,
                          flagged ? "  > 3x median" : "");
        } else {
            std::snprintf(row, sizeof row, "%-10s %8d actions %9s budget %9.2f votes  %8s per 100  %6.3f per action\n", kind.c_str(),
                          tally.count, "-", tally.votes, "free", perAction);
        }
        out += row;
    }
    out += format("median %.3f per 100 budget (surveys left out: they buy knowledge, not votes)\n", 100.0 * medianVotesPerBudget);
    return out;
}

}  // namespace vorn::tools
