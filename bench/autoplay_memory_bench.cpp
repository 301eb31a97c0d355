// The whole game played by its bots (`vorn --autoplay --headless`) for three election periods
// on a fresh data folder with the embedded backend: the game's resident memory as each period
// ends (goal: under 400 MB, and not growing from period to period), and the wall time per
// period. The program reports its memory itself, on its "period" trace lines.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

constexpr int kPeriods = 3;
constexpr double kGoalMb = 400.0;

void autoplayPeriods(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("vorn-autoplay-bench-" + std::to_string(::getpid()));
    for (auto _ : state) {
        fs::remove_all(dir);
        const std::string command = std::string(VORN_PROGRAM) + " --autoplay --headless --periods " +
                                    std::to_string(kPeriods) + " --skill 1 --seed 1 --data-dir " + dir.string() +
                                    " 2>/dev/null";
        const auto started = std::chrono::steady_clock::now();
        FILE* program = ::popen(command.c_str(), "r");
        if (!program) {
            state.SkipWithError("the game program did not start");
            break;
        }
        std::vector<double> memory;
        char line[8192];
        while (std::fgets(line, sizeof line, program)) {
            const auto row = nlohmann::json::parse(line, nullptr, false);
            if (!row.is_discarded() && row.value("event", "") == "period") memory.push_back(row.value("memoryMB", 0.0));
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - started;
        const int code = ::pclose(program);
        if (code != 0 || memory.size() != static_cast<size_t>(kPeriods)) {
            state.SkipWithError("the autoplay run did not play its periods to the end");
            break;
        }
        state.SetIterationTime(took.count() / kPeriods);
        state.counters["period1_mb"] = memory.front();
        state.counters["period3_mb"] = memory.back();
        state.counters["growth_mb_per_period"] = (memory.back() - memory.front()) / (kPeriods - 1);
    }
    state.counters["goal_mb"] = kGoalMb;
    fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("autoplay:period", autoplayPeriods)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
