// The time from starting the game program to a main menu that takes input: start-up done
// against the embedded backend (a vorn-server of its own, a fresh data folder each time)
// and the menu's buttons uncovered. Measured from outside, as a player waits for it, until
// the program's script reports the menu ready; the program's own shutdown is not counted.
// The headless run waits for start-up itself; its frames are not paced, so the few frames
// the menu takes to uncover after start-up cost what they compute, not 1/60 s each.
// Beside a goal of one second ("startup:menu").
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr double kGoalMs = 1000.0;

void startupToMenu(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("vorn-startup-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const fs::path script = dir / "ready.txt";
    std::ofstream(script) << "exists Canvas/Screen/buttons/newGameButton\nwait 6\nabsent Canvas/Screen/waitPanel\n";
    for (auto _ : state) {
        fs::remove_all(dir / "data");
        const std::string command = std::string(VORN_PROGRAM) + " --headless --scene MainMenu --data-dir " +
                                    (dir / "data").string() + " --script " + script.string() + " 2>/dev/null";
        const auto started = std::chrono::steady_clock::now();
        FILE* program = ::popen(command.c_str(), "r");
        if (!program) {
            state.SkipWithError("the game program did not start");
            break;
        }
        bool ready = false;
        char line[4096];
        while (std::fgets(line, sizeof line, program)) {
            const std::string text(line);
            if (text.find("\"command\":\"absent\"") != std::string::npos) {
                ready = text.find("\"ok\":true") != std::string::npos;
                break;
            }
        }
        const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - started;
        while (std::fgets(line, sizeof line, program)) {
        }
        ::pclose(program);
        if (!ready) {
            state.SkipWithError("the main menu never took input");
            break;
        }
        state.SetIterationTime(waited.count());
    }
    state.counters["goal_ms"] = kGoalMs;
    fs::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("startup:menu", startupToMenu)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
