// The balance run's speed: one whole period played by the simulated player on one core
// (what each worker process of `vorn-tool balance` does per period), beside the same
// period's days passed with no player at all. Rows: periods per second per core.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/rule_hooks.h"
#include "tools/balance_player.h"
#include "tools/bot_success.h"
#include "tools/rules_session.h"

namespace {

const vorn::tools::RulesDocuments& documents() {
    static const vorn::tools::RulesDocuments read = [] {
        vorn::tools::RulesDocuments docs;
        vorn::tools::readRulesDocuments(std::string(VORN_SOURCE_DIR) + "/content", "bench", docs);
        return docs;
    }();
    return read;
}

void BM_BalancePeriod(benchmark::State& state) {
    unsigned seed = 1;
    for (auto _ : state) {
        const auto result = vorn::tools::playPeriod(documents(), {"NEW", 0.7f, "random", seed++}, vorn::tools::BotSuccess::shipped());
        benchmark::DoNotOptimize(result.share.size());
    }
    state.counters["periods_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalancePeriod)->Unit(benchmark::kMillisecond);

// The same reset and new game, then every day of the period passed without an action.
void BM_BalancePeriodDaysAlone(benchmark::State& state) {
    unsigned seed = 1;
    for (auto _ : state) {
        engine::ResetRegistry::resetAll();
        vorn::tools::installRulesDocuments(documents());
        vorn::RuleHooks::install({[] {}, {}, {}, {}});
        engine::Random::seed(seed++);
        vorn::tools::startHeadlessGame("NEW", "");
        while (vorn::Calendar::daysLeft() > 0) vorn::CurrentGame::nextDay();
        benchmark::DoNotOptimize(vorn::CurrentGame::parties()["votes"]["NEW"].n());
    }
    state.counters["periods_per_second"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BalancePeriodDaysAlone)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
