// The game program killed during the count and right after it, then started again on the
// same data folder: the election is recorded in the profile once, never twice and never lost.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/json_node.h"

namespace {

namespace fs = std::filesystem;
using vorn::JsonNode;

class ElectionRestartTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-election-restart-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string command(const std::string& arguments) const {
        return std::string("exec ") + VORN_BINARY_DIR + "/app/vorn --headless --data-dir " + (dir / "data").string() + " " +
               arguments;
    }
    // Starts the program with its output in `log`, and kills it outright once the log holds
    // one of `lines` after `since`; false when none came (the program ended or took too long).
    bool killAfter(const std::string& arguments, const std::vector<std::string>& lines, const fs::path& log,
                   const std::string& since = {}) const {
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(out, 1);
            dup2(out, 2);
            execl("/bin/sh", "sh", "-c", command(arguments).c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        bool seen = false;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(180);
        while (!seen && std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, nullptr, WNOHANG) == pid) return false;
            const std::string text = read(log);
            const std::size_t from = since.empty() ? 0 : text.find(since);
            if (from != std::string::npos) {
                for (const std::string& line : lines) seen = seen || text.find(line, from) != std::string::npos;
            }
            if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return seen;
    }
    static std::string read(const fs::path& file) {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Runs the count on the saved game to its end and prints the two documents.
    JsonNode finish(const std::string& document) const {
        std::ofstream(dir / "docs.txt") << "doc permanent\ndoc game\n";
        const fs::path out = dir / "finish.txt";
        const std::string run = command("--scene ElectionProcess --frames 1800 --script " + (dir / "docs.txt").string()) +
                                " > " + out.string() + " 2>&1";
        EXPECT_EQ(std::system(run.c_str()), 0) << read(out);
        std::istringstream lines(read(out));
        int seen = 0;
        for (std::string line; std::getline(lines, line);) {
            if (line.find("\"command\":\"doc\"") == std::string::npos) continue;
            auto parsed = JsonNode::parse(line);
            if (parsed && ++seen == (document == "permanent" ? 1 : 2)) return (*parsed.document)["document"];
        }
        ADD_FAILURE() << "no " << document << " document in\n" << read(out);
        return JsonNode::object();
    }

    fs::path dir;
};

TEST_F(ElectionRestartTest, KilledDuringAndAfterTheCountTheWinIsRecordedExactlyOnce) {
    const std::string complete = "ElectionProcess: the count is complete";
    const std::string counted = "ElectionProcess: this election was already counted";
    // During the count: the scene is up on the new game, the boxes are opening.
    ASSERT_TRUE(killAfter("--new-game BYP --scene ElectionProcess --frames 100000", {"scene loaded: ElectionProcess"},
                          dir / "first.txt", "new game of BYP"))
        << read(dir / "first.txt");
    // Right after it: the result has just been reached and is being recorded and saved.
    ASSERT_TRUE(killAfter("--scene ElectionProcess --frames 100000", {complete, counted}, dir / "second.txt"))
        << read(dir / "second.txt");
    // Once more on the same folder, whatever the last kill cut short.
    ASSERT_TRUE(killAfter("--scene ElectionProcess --frames 100000", {complete, counted}, dir / "third.txt"))
        << read(dir / "third.txt");

    const JsonNode profile = finish("permanent");
    const JsonNode game = finish("game");
    EXPECT_EQ(game["partyShortName"].str(), "BYP");
    EXPECT_EQ(game["election"]["winner"].str(), "BYP");
    EXPECT_TRUE(game["iAmTheRuler"].b());
    EXPECT_EQ(profile["elections"]["BYP"].i(), 1) << profile.dump();
}

}  // namespace
