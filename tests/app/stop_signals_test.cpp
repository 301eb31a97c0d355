// SIGTERM and SIGINT stop the game program in every run mode, with its embedded backend, and
// leave the saved game readable: a window closes as a player would close it (the save of the
// way into the background written); the other modes end at once, and the store they leave
// holds the game whole. Each case runs the program itself on a data folder of its own.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string readAll(const fs::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool waitFor(const std::function<bool()>& done, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

bool alive(pid_t pid) { return kill(pid, 0) == 0; }

// Only a bound on a start-up, not what is tested: seven programs starting at once take well
// over a minute in the sanitizer build on a busy machine. The stop itself keeps its 20 s.
constexpr std::chrono::seconds kStartLimit(240);

// The processes `pid` started (the embedded backend among them).
std::vector<pid_t> childrenOf(pid_t pid) {
    std::vector<pid_t> children;
    std::istringstream list(readAll("/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid) + "/children"));
    for (pid_t child; list >> child;) children.push_back(child);
    return children;
}

struct Case {
    const char* name;
    std::vector<std::string> arguments;
    int signal;
    // The run is under way once this file of the data folder (or "stdout") holds `ready`.
    const char* readyIn;
    const char* ready;
    bool closesLikeAWindow;
    // A new game is saved by then.
    bool gameSaved = true;
};

// The shared program fixture's folder; the runs are started here, each in a folder of its own.
class StopSignalsTest : public vorn::test::ProgramShotTest {
protected:
    void TearDown() override {
        for (pid_t pid : started) {
            if (alive(pid)) kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        ProgramShotTest::TearDown();
    }

    pid_t start(const fs::path& folder, const std::vector<std::string>& arguments) {
        fs::create_directories(folder);
        std::vector<std::string> args = {VORN_BINARY_DIR "/app/vorn", "--data-dir", (folder / "data").string()};
        args.insert(args.end(), arguments.begin(), arguments.end());
        const std::string out = (folder / "stdout").string();
        const pid_t pid = fork();
        if (pid == 0) {
            // A window of its own on SDL's offscreen driver: no display needed.
            setenv("SDL_VIDEODRIVER", "offscreen", 1);
            if (chdir(folder.c_str()) != 0) _exit(126);
            freopen(out.c_str(), "w", stdout);
            freopen((folder / "stderr").string().c_str(), "w", stderr);
            std::vector<char*> argv;
            for (std::string& arg : args) argv.push_back(arg.data());
            argv.push_back(nullptr);
            execv(argv[0], argv.data());
            _exit(127);
        }
        started.push_back(pid);
        return pid;
    }

    // The exit status, or -1 when the program did not end within the limit.
    static int waitForExit(pid_t pid, std::chrono::seconds limit) {
        int status = 0;
        const bool ended = waitFor([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit);
        return ended ? status : -1;
    }

    std::vector<pid_t> started;
};

TEST_F(StopSignalsTest, EveryModeStopsPromptlyWithItsBackendAndKeepsTheSavedGame) {
    const std::vector<std::string> aLongRun = {"--new-game", "--scene", "HQ", "--frames", "100000000"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> all = aLongRun;
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    };
    const std::vector<Case> cases = {
        {"window-term", {"--new-game", "--scene", "HQ"}, SIGTERM, "data/vorn.log", "new game of", true},
        {"window-int", {"--new-game", "--scene", "HQ"}, SIGINT, "data/vorn.log", "new game of", true},
        {"headless-term", with({"--headless"}), SIGTERM, "data/vorn.log", "new game of", false},
        {"screenshot-term", with({"--screenshot", "shot.png"}), SIGTERM, "data/vorn.log", "new game of", false},
        {"screenshot-int", with({"--screenshot", "shot.png"}), SIGINT, "data/vorn.log", "new game of", false},
        {"autoplay-term", {"--autoplay", "--headless"}, SIGTERM, "stdout", "\"scene\":\"HQ\"", false},
        // Drawn frame by frame on the software renderer, it is stopped on its first screen.
        {"autoplay-shot-int", {"--autoplay", "--screenshot", "shot.png"}, SIGINT, "stdout", "\"scene\":\"MainMenu\"",
         false, false},
        // The demo in its window closes like the game's window, saving its game.
        {"demo-term", {"--autoplay"}, SIGTERM, "stdout", "\"scene\":\"HQ\"", true},
    };
    // All at once: each waits mostly for its start-up.
    std::vector<pid_t> pids;
    for (const Case& c : cases) pids.push_back(start(dir / c.name, c.arguments));

    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path run = dir / c.name;
        const pid_t pid = pids[i];
        ASSERT_TRUE(waitFor([&] { return readAll(run / c.readyIn).find(c.ready) != std::string::npos; },
                            kStartLimit))
            << readAll(run / "stderr");
        const std::vector<pid_t> backend = childrenOf(pid);
        ASSERT_FALSE(backend.empty()) << "the embedded backend runs";

        kill(pid, c.signal);
        const int status = waitForExit(pid, std::chrono::seconds(20));
        ASSERT_NE(status, -1) << "still running after the signal";
        if (c.closesLikeAWindow) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(run / "stderr");
            const std::string log = readAll(run / "data" / "vorn.log");
            EXPECT_NE(log.find("saving data", log.find("new game")), std::string::npos);
            EXPECT_NE(log.find("quit"), std::string::npos);
        } else {
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == c.signal) << "status " << status;
        }
        for (pid_t child : backend) {
            EXPECT_TRUE(waitFor([&] { return !alive(child); }, std::chrono::seconds(20))) << "backend " << child;
        }
    }

    // The store each run left opens whole and still holds the first game: the next new game
    // takes the second slot.
    std::vector<pid_t> next;
    for (const Case& c : cases)
        next.push_back(start(dir / c.name, {"--headless", "--new-game", "--scene", "Gallery", "--frames", "1"}));
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        const fs::path run = dir / c.name;
        const int status = waitForExit(next[i], kStartLimit);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << readAll(run / "stderr");
        if (c.gameSaved) {
            EXPECT_NE(readAll(run / "data" / "vorn.log").find("gameIdDB: 1"), std::string::npos);
        }
    }
}

}  // namespace
