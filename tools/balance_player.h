#pragma once
// One simulated player playing one whole period on the rules alone: the day cycle, the
// wallet, the votes, the random events, the board days and the count, with every mini-game's
// result drawn from what the screens' bots reach at the player's skill (BotSuccess). It
// plays the whole-game bot's strategy (CampaignStrategy), written down in app/README.md.
#include <map>
#include <string>
#include <vector>

#include "tools/bot_success.h"
#include "tools/rules_session.h"

namespace vorn::tools {

// What one kind of action did over a period: how often, the budget it took and the national
// share (percentage points) it brought the player's party.
struct ActionTally {
    int count = 0;
    int budget = 0;
    double votes = 0.0;
};

struct PeriodResult {
    std::string party;
    float skill = 0.0f;
    std::string rivalStrategy;
    std::string winner;
    // The player's national share at the start and after each day.
    std::vector<double> share;
    std::map<std::string, ActionTally> actions;

    bool won() const { return winner == party; }
};

struct PeriodSetup {
    std::string party;
    float skill = 0.7f;
    std::string rivalStrategy = "random";
    unsigned seed = 1;
};

// Plays a fresh period from the installed documents; the class-wide state of the rules is
// reset first, so a result depends on the setup alone.
PeriodResult playPeriod(const RulesDocuments& documents, const PeriodSetup& setup, const BotSuccess& success);

}  // namespace vorn::tools
