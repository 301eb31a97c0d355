// The whole game played by its bots: the program itself, headless, on a data folder of the
// test's own, against the embedded backend serving a short calendar (four days, a board on
// the second, one law vote, a short count) and money enough for every kind of action,
// the legal office the law needs among them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/autoplay/autoplay_director.h"

namespace {

namespace fs = std::filesystem;
using json = nlohmann::ordered_json;

// Every screen of the game; a road trip counts as "Road" whatever its number.
const std::set<std::string> kEveryScene = {"MainMenu", "PrepareStart", "Customize", "PrepareCustomLogo", "HQ",
                                           "Map",      "City",         "Meeting",   "Penalty",           "Road",
                                           "TV",       "Law",          "Board",     "ElectionProcess"};

class AutoplayRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-autoplay-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "content");
        for (const char* file : {"Map.json", "Lang.json"}) {
            fs::copy_file(fs::path(VORN_SOURCE_DIR) / "content" / file, dir / "content" / file);
        }
        json content = read(fs::path(VORN_SOURCE_DIR) / "content" / "ContentsData.json");
        json& common = content["commonParams"];
        common["totalDays"] = 4;
        common["boardDays"] = json::array({2});
        common["nextLawDay"] = 3;
        common["electionProcessTotalTime"] = 6;
        // Money never decides which screens a short run sees, whatever the tuning.
        common["startBudget"] = 5000;
        std::ofstream(dir / "content" / "ContentsData.json") << content.dump();
        std::ofstream(dir / "settings.json") << json{{"backend", {{"contentDir", (dir / "content").string()}}}}.dump();
    }
    void TearDown() override { fs::remove_all(dir); }

    static json read(const fs::path& file) {
        std::ifstream in(file);
        return json::parse(in);
    }
    std::string text(const fs::path& file) const {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Runs vorn headless with these arguments; the exit code. The trace lines go to `trace`.
    int vorn(const std::string& arguments, std::vector<json>& trace) {
        const std::string command = std::string(VORN_BINARY_DIR) + "/app/vorn --headless --data-dir " +
                                    (dir / "data").string() + " --config " + (dir / "settings.json").string() + " " +
                                    arguments + " > " + (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        trace.clear();
        std::istringstream lines(text(dir / "out.txt"));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.front() == '{') trace.push_back(json::parse(line));
        }
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string errors() const { return text(dir / "err.txt"); }

    fs::path dir;
};

std::vector<json> events(const std::vector<json>& trace, const std::string& kind) {
    std::vector<json> out;
    for (const json& line : trace) {
        if (line["event"] == kind) out.push_back(line);
    }
    return out;
}

void collectScenes(const std::vector<json>& trace, std::set<std::string>& seen) {
    for (const json& line : events(trace, "scene")) {
        std::string scene = line["scene"];
        if (scene.rfind("Road", 0) == 0) scene = "Road";
        seen.insert(scene);
    }
}

// The game the run says it plays.
json gameLine(const std::vector<json>& trace) {
    const std::vector<json> lines = events(trace, "game");
    return lines.size() == 1 ? lines[0] : json();
}

// One short period from a new game, beside a game a player left in the folder, then a second
// one from its save picked in the slot list.
TEST_F(AutoplayRunTest, TwoShortPeriodsEnterEveryScreenCountTheElectionsAndPostTheScores) {
    std::vector<json> left;
    ASSERT_EQ(vorn("--new-game --scene Gallery --frames 1", left), 0) << errors();
    std::vector<json> first;
    ASSERT_EQ(vorn("--autoplay --skill 1 --seed 3", first), 0) << errors();
    EXPECT_EQ(gameLine(first)["slot"], 1) << "a game of its own in the next free slot";
    EXPECT_EQ(gameLine(first)["continued"], false);
    EXPECT_EQ(gameLine(first)["period"], 0);
    std::vector<json> second;
    ASSERT_EQ(vorn("--autoplay --continue --skill 1 --seed 4", second), 0) << errors();
    EXPECT_EQ(gameLine(second)["slot"], 1);
    EXPECT_EQ(gameLine(second)["continued"], true);
    EXPECT_EQ(gameLine(second)["party"], gameLine(first)["party"]);
    EXPECT_EQ(gameLine(second)["period"], 1);

    std::set<std::string> seen;
    collectScenes(first, seen);
    collectScenes(second, seen);
    for (const std::string& scene : kEveryScene) EXPECT_EQ(seen.count(scene), 1u) << scene << " never entered";
    EXPECT_EQ(events(first, "scene").front()["scene"], "MainMenu");
    EXPECT_EQ(events(second, "scene").at(1)["scene"], "PrepareCustomLogo") << "the save is loaded from the list";
    std::set<std::string> kinds;
    for (const std::vector<json>* run : {&first, &second}) {
        for (const json& action : events(*run, "action")) kinds.insert(action["action"].get<std::string>());
    }
    // The room the law needs is built through the headquarters before the first law vote; a
    // new party's own city has its office, so one is opened where the bus has taken the leader.
    // (Surveys come due after days the short calendar does not have.)
    for (const char* kind : {"room", "law", "meeting", "road", "office", "board", "politics"})
        EXPECT_EQ(kinds.count(kind), 1u) << kind << " never settled in the two periods";

    for (const std::vector<json>* run : {&first, &second}) {
        // Every line of the trace carries the fields a reader needs.
        for (const json& line : *run) {
            if (line["event"] != "scene" && line["event"] != "action") continue;
            for (const char* field : {"day", "scene", "action", "city", "success", "budget", "gold", "nationalShare"})
                EXPECT_TRUE(line.contains(field)) << field << " missing in " << line.dump();
        }
        std::vector<json> elections;
        for (const json& action : events(*run, "action")) {
            if (action["action"] == "election") elections.push_back(action);
        }
        ASSERT_EQ(elections.size(), 1u) << "one count per period";
        EXPECT_GE(elections[0]["rank"].get<int>(), 1);
        EXPECT_EQ(elections[0]["scene"], "ElectionProcess");

        const std::vector<json> board = events(*run, "leaderboard");
        ASSERT_EQ(board.size(), 1u);
        EXPECT_FALSE(board[0]["rank"].is_null()) << "our score is on the backend's leaderboard";
        EXPECT_FALSE(board[0]["score"].is_null());

        const std::vector<json> periods = events(*run, "period");
        ASSERT_EQ(periods.size(), 1u);
        EXPECT_GT(periods[0]["memoryMB"].get<double>(), 0.0);
        EXPECT_EQ(run->back()["event"], "period") << "the run ends with its last period";
    }
    EXPECT_EQ(first.back().dump(), events(first, "period").back().dump());
    // The second count is the next period's: the first one's result was saved and loaded.
    EXPECT_EQ(events(second, "leaderboard")[0]["period"].get<int>(), events(first, "leaderboard")[0]["period"].get<int>() + 1);

    // The save after the run opens in the game again.
    std::ofstream(dir / "script.txt") << "wait 1s\ndoc game\n";
    std::vector<json> answers;
    ASSERT_EQ(vorn("--scene MainMenu --script " + (dir / "script.txt").string(), answers), 0) << errors();
    ASSERT_EQ(answers.size(), 2u);
    const json game = answers[1]["document"];
    EXPECT_EQ(game["electionPeriod"], events(second, "leaderboard")[0]["period"]);
    EXPECT_EQ(game["daysLeft"], 4) << "a fresh period of the short calendar";
}

// Five games a player left: a run that must start its own overwrites none of them.
TEST_F(AutoplayRunTest, WithEverySaveSlotTakenARunStopsWithCode2AndOverwritesNothing) {
    std::vector<json> trace;
    for (int slot = 0; slot < 5; ++slot) ASSERT_EQ(vorn("--new-game --scene Gallery --frames 1", trace), 0) << errors();
    EXPECT_EQ(vorn("--autoplay --stuck-seconds 5", trace), 2) << errors();
    EXPECT_NE(errors().find("every save slot of the data folder is taken"), std::string::npos) << errors();
    EXPECT_TRUE(events(trace, "scene").empty()) << "no screen is played";
}

TEST_F(AutoplayRunTest, AScreenWithoutProgressEndsTheRunWithCode1AndItsName) {
    std::vector<json> trace;
    // Nothing plays the gallery: the run must notice that nothing moves there.
    EXPECT_EQ(vorn("--autoplay --new-game --scene Gallery --stuck-seconds 3", trace), 1) << errors();
    EXPECT_NE(errors().find("autoplay stuck on Gallery"), std::string::npos) << errors();
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back()["event"], "stuck");
    EXPECT_EQ(trace.back()["scene"], "Gallery");
}

TEST_F(AutoplayRunTest, APartyTheBotCannotTakeEndsTheRunWithCode2AndSaysWhy) {
    // A priced party beyond the start gold: the customisation screen would only offer the store.
    json content = read(dir / "content" / "ContentsData.json");
    const int gold = content["commonParams"]["startGold"].get<int>();
    content["parties"]["KLP"]["price"] = gold + 1;
    content["parties"]["KLP"]["currency"] = "gold";
    std::ofstream(dir / "content" / "ContentsData.json") << content.dump();

    const struct {
        const char* party;
        std::string said;
    } cases[] = {
        {"NOPE", "no party tagged NOPE"},
        {"KLP", "party KLP costs " + std::to_string(gold + 1) + " gold and the profile holds " + std::to_string(gold)},
    };
    for (const auto& c : cases) {
        std::vector<json> trace;
        EXPECT_EQ(vorn(std::string("--autoplay --stuck-seconds 5 --party ") + c.party, trace), 2) << c.party << errors();
        EXPECT_NE(errors().find(c.said), std::string::npos) << errors();
        EXPECT_TRUE(events(trace, "scene").empty()) << c.party << ": no screen is played";
    }
}

// The first board is held again until it is won: each try is progress, but not for ever.
TEST_F(AutoplayRunTest, AFirstBoardLostAgainAndAgainIsTriedPastTheDayBoundThenNamed) {
    json content = read(dir / "content" / "ContentsData.json");
    // A short meeting nobody can win: neither the gavel nor the supporters score.
    for (json& level : content["miniGames"]["board"]["levels"]) {
        level["time"] = 3;
        level["tokmakPoint"] = 0;
        level["muhalifPoint"] = 0;
    }
    std::ofstream(dir / "content" / "ContentsData.json") << content.dump();

    std::vector<json> trace;
    ASSERT_EQ(vorn("--autoplay --skill 1 --stuck-seconds 15", trace), 1) << errors();
    EXPECT_EQ(trace.back()["event"], "stuck");
    EXPECT_EQ(trace.back()["scene"], "Board");
    EXPECT_NE(errors().find("no day passed"), std::string::npos) << errors();
    int tries = 0;
    for (const json& line : events(trace, "scene")) tries += line["scene"] == "Board" ? 1 : 0;
    // Without counting the tries, the day bound of 75 s holds only a few of them.
    EXPECT_GE(tries, vorn::AutoplayDirector::kTriesPerDay);
    EXPECT_LE(tries, vorn::AutoplayDirector::kTriesPerDay + 10) << "a board that cannot be won still ends the run";
}

}  // namespace
