// vorn-tool balance, run as a designer would: the report is the same for a seed whatever
// the number of worker processes, and its figures are the sums of what the periods did.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/png_image.h"

namespace {

// Runs the line through the shell with its output discarded. The raw status of std::system is a
// wait status, so the exit code has to be unpacked from it; -1 stands for a shell that did not
// exit normally, and no expected code in these tests equals it.
int run(const std::string& commandLine) {
    const int status = std::system((commandLine + " >/dev/null 2>&1").c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Binary mode keeps the bytes as they are, so that PNG files can be compared too. A file that
// cannot be opened reads as an empty string.
std::string bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An empty text is not valid JSON, so a report that was not written makes parse throw and the test
// fail.
nlohmann::json readJson(const std::filesystem::path& path) { return nlohmann::json::parse(bytesOf(path)); }

// Gives each test a scratch directory that holds its content, tables and outputs, and builds the
// command lines that write there. The helpers only prepare files and strings; the tests start the
// tool themselves through run.
class BalanceCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name together keep tests that run at the same time in
        // separate processes out of each other's files.
        dir_ = std::filesystem::temp_directory_path() /
               ("vorn-balance-test-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an earlier, interrupted run could have
        // the same name; its files must not be taken for this run's outputs.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A short period of the shipped content: few days, one board day, so a run is quick.
    std::filesystem::path shortContent() {
        const auto content = dir_ / "content";
        std::filesystem::create_directories(content);
        const std::string source = std::string(VORN_SOURCE_DIR) + "/content/";
        for (const char* file : {"Map.json", "Lang.json"}) std::filesystem::copy_file(source + file, content / file);
        // The ordered variant keeps the keys in the order of the source file, where plain
        // nlohmann::json would sort them by name.
        nlohmann::ordered_json document = nlohmann::ordered_json::parse(bytesOf(source + "ContentsData.json"));
        // Eight days make nine entries in a period's share list, the start and one per day; the
        // figures test relies on that count.
        document["commonParams"]["totalDays"] = 8;
        // The braces make an array with one element, [4], not the number 4.
        document["commonParams"]["boardDays"] = {4};
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the tool is started on the directory.
        std::ofstream(content / "ContentsData.json") << document.dump();
        return content;
    }

    // Returns the command line without running it. The three outputs differ only in their
    // extension, so a test finds them again under the name it passed; two runs in one test need
    // different names or the second overwrites the first. Paths are in single quotes to survive
    // spaces in the shell.
    std::string balance(const std::string& args, const std::string& name) {
        return std::string("'") + VORN_TOOL_PATH + "' balance " + args + " --json '" + (dir_ / (name + ".json")).string() +
               "' --png '" + (dir_ / (name + ".png")).string() + "' --records '" + (dir_ / (name + ".jsonl")).string() + "'";
    }

    std::filesystem::path dir_;
};

TEST_F(BalanceCommandTest, TheSameSeedGivesTheSameReportWhateverTheNumberOfWorkers) {
    const std::string content = " --content '" + shortContent().string() + "'";
    // Five runs for two skills, two parties and both rival strategies are 40 periods, which three
    // workers cannot share evenly; a result that depended on how the work is split would have a
    // chance to show.
    const std::string args = "--runs 5 --skill 0.3,0.9 --party NEW,KLP --seed 7" + content;
    ASSERT_EQ(run(balance(args + " --jobs 1", "one")), 0);
    ASSERT_EQ(run(balance(args + " --jobs 3", "three")), 0);
    // The same command once more with several workers: a difference here would come from timing,
    // such as the order in which workers finish, and not from their number.
    ASSERT_EQ(run(balance(args + " --jobs 3", "again")), 0);
    EXPECT_EQ(bytesOf(dir_ / "one.json"), bytesOf(dir_ / "three.json"));
    EXPECT_EQ(bytesOf(dir_ / "three.json"), bytesOf(dir_ / "again.json"));
    // Comparing the records byte for byte also fixes the order in which the periods are written.
    EXPECT_EQ(bytesOf(dir_ / "one.jsonl"), bytesOf(dir_ / "three.jsonl"));
    EXPECT_EQ(bytesOf(dir_ / "one.png"), bytesOf(dir_ / "three.png"));

    // Only the seed differs from the run named "three", so a difference in the records can be put
    // down to it.
    ASSERT_EQ(run(balance("--runs 5 --skill 0.3,0.9 --party NEW,KLP --seed 8 --jobs 3" + content, "other")), 0);
    EXPECT_NE(bytesOf(dir_ / "one.jsonl"), bytesOf(dir_ / "other.jsonl")) << "the seed decides the draws";
}

// Every figure of the report recomputed from the periods' own records.
TEST_F(BalanceCommandTest, TheReportsFiguresAreWhatThePeriodsDid) {
    const std::string content = " --content '" + shortContent().string() + "'";
    ASSERT_EQ(run(balance("--runs 4 --skill 0.2,1 --party NEW,BYP --seed 3 --jobs 2" + content, "r")), 0);
    const nlohmann::json report = readJson(dir_ / "r.json");
    std::vector<nlohmann::json> periods;
    std::ifstream lines(dir_ / "r.jsonl");
    // The records hold one JSON document per line, one for each period played.
    for (std::string line; std::getline(lines, line);) periods.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(periods.size(), 2u * 2u * 2u * 4u) << "strategies × parties × skills × runs";
    ASSERT_EQ(report["groups"].size(), 8u);

    std::map<std::string, std::pair<double, double>> pooled;  // kind → votes, budget
    std::set<std::string> strategies;
    for (const auto& group : report["groups"]) {
        strategies.insert(group["rivalStrategy"].get<std::string>());
        int runs = 0, wins = 0;
        // One running sum per day, divided by the number of runs further down.
        std::vector<double> share(group["shareByDay"].size(), 0.0);
        std::map<std::string, std::pair<double, int>> actions;
        for (const auto& period : periods) {
            // The periods are matched to their group by strategy, party and skill. The skill is
            // compared with a tolerance because 0.2 has no exact binary form; 1e-6 is far below
            // the gap between the two skills, 0.2 and 1.
            if (period["rivalStrategy"] != group["rivalStrategy"] || period["party"] != group["party"] ||
                std::abs(period["skill"].get<double>() - group["skill"].get<double>()) > 1e-6) {
                continue;
            }
            ++runs;
            if (period["winner"] == period["party"]) ++wins;
            ASSERT_EQ(period["share"].size(), 9u) << "the start and each of the 8 days";
            for (std::size_t day = 0; day < share.size(); ++day) share[day] += period["share"][day].get<double>();
            // A kind first met here starts from zero in both maps. The sums in actions belong to
            // this group, those in pooled run on over all groups for the votes per budget below.
            for (const auto& [kind, tally] : period["actions"].items()) {
                actions[kind].first += tally["votes"].get<double>();
                actions[kind].second += tally["budget"].get<int>();
                pooled[kind].first += tally["votes"].get<double>();
                pooled[kind].second += tally["budget"].get<int>();
            }
        }
        // Attaches the group's JSON to the failures reported from here to the end of the loop
        // body.
        SCOPED_TRACE(group.dump());
        EXPECT_EQ(group["runs"], runs);
        EXPECT_EQ(group["wins"], wins);
        // One win in four runs is 0.25. The cast keeps this from being an integer division, and a
        // group that matched no period would give 0/0, a NaN, which EXPECT_NEAR does not accept.
        EXPECT_NEAR(group["winRate"].get<double>(), static_cast<double>(wins) / runs, 1e-4);
        for (std::size_t day = 0; day < share.size(); ++day) EXPECT_NEAR(group["shareByDay"][day].get<double>(), share[day] / runs, 1e-4);
        EXPECT_NEAR(group["finalShare"].get<double>(), share.back() / runs, 1e-4);
        for (const auto& [kind, sums] : actions) {
            // Votes are fractional sums and get a tolerance; the budgets are whole numbers and
            // must match exactly.
            EXPECT_NEAR(group["actions"][kind]["votes"].get<double>(), sums.first, 1e-3) << kind;
            EXPECT_EQ(group["actions"][kind]["budget"], sums.second) << kind;
        }
    }
    EXPECT_EQ(strategies, (std::set<std::string>{"random", "targeted"})) << "both rival strategies side by side";

    std::vector<double> ratios;
    for (const auto& [kind, sums] : pooled) {
        // A kind that spent nothing has no ratio: dividing by its budget would give infinity or
        // NaN and upset the sort and the median.
        if (sums.second <= 0) continue;
        EXPECT_NEAR(report["votesPerBudget"]["kinds"][kind].get<double>(), sums.first / sums.second, 1e-5) << kind;
        // Surveys buy knowledge, not votes: not part of the median.
        if (kind != "survey") ratios.push_back(sums.first / sums.second);
    }
    ASSERT_FALSE(ratios.empty());
    std::sort(ratios.begin(), ratios.end());
    // With an even count the median is the mean of the two middle ratios: 1, 2, 4 and 9 give (2 +
    // 4) / 2 = 3. The ratios must be sorted by now.
    const double median = ratios.size() % 2 ? ratios[ratios.size() / 2] : (ratios[ratios.size() / 2 - 1] + ratios[ratios.size() / 2]) / 2;
    EXPECT_NEAR(report["votesPerBudget"]["median"].get<double>(), median, 1e-5);
    // Each kind the report lists is checked against the recomputed sums and median; an empty list
    // passes.
    for (const auto& kind : report["votesPerBudget"]["over3xMedian"]) {
        EXPECT_GT(pooled[kind.get<std::string>()].first / pooled[kind.get<std::string>()].second, 3 * median);
    }

    const auto chart = engine::readPng(dir_ / "r.png");
    ASSERT_TRUE(chart);
    EXPECT_EQ(chart->width, 2 * 640) << "one panel per rival strategy";
    // Each panel's title is lettered above its plot, and its legend below it.
    const auto inked = [&](int x0, int y0, int x1, int y1) {
        int dark = 0;
        for (int y = y0; y < y1; ++y) {
            // Four bytes per pixel, rows one after the other: in a chart 1280 wide, the pixel at x
            // 10, y 2 starts at byte (2 * 1280 + 10) * 4 = 10280. The comparison adds 1 for a
            // pixel whose first byte is below 60.
            for (int x = x0; x < x1; ++x) dark += chart->rgba[(static_cast<std::size_t>(y) * chart->width + x) * 4] < 60;
        }
        return dark;
    };
    // Panel 0 covers x from 0 to 639, panel 1 from 640 to 1279.
    for (int panel = 0; panel < 2; ++panel) {
        EXPECT_GT(inked(panel * 640, 0, panel * 640 + 640, 30), 50) << "title of panel " << panel;
        EXPECT_GT(inked(panel * 640, 400, panel * 640 + 640, chart->height), 100) << "legend of panel " << panel;
    }
}

// The mini-games play at what the success table says: a table of outright wins brings votes
// where one of outright losses costs them; a table of the wrong shape is refused.
TEST_F(BalanceCommandTest, TheSuccessTableIsWhatTheMiniGamesPlayAt) {
    const std::string content = " --content '" + shortContent().string() + "'";
    const auto table = [this](const char* name, double s) {
        nlohmann::json games;
        // Two rows for the skills 0 and 1, with two equal samples in each, so a draw gives s
        // whatever the skill or the quantile.
        for (const char* game : {"meeting", "penalty", "TV", "law", "board", "visit1"}) games[game] = {{s, s}, {s, s}};
        std::ofstream(dir_ / name) << nlohmann::json{{"skills", {0.0, 1.0}}, {"games", games}}.dump();
        // The leading space lets the option be appended straight to the other arguments.
        return " --success '" + (dir_ / name).string() + "'";
    };
    // One skill, one party and one rival strategy leave a single group, which is why the checks
    // below read groups[0].
    const std::string args = "--runs 3 --skill 1 --party NEW --rivals random --jobs 2" + content;
    ASSERT_EQ(run(balance(args + table("won.json", 100.0), "won")), 0);
    ASSERT_EQ(run(balance(args + table("lost.json", 0.0), "lost")), 0);
    const nlohmann::json won = readJson(dir_ / "won.json");
    const nlohmann::json lost = readJson(dir_ / "lost.json");
    EXPECT_GT(won["groups"][0]["finalShare"].get<double>(), lost["groups"][0]["finalShare"].get<double>());
    for (const auto& [kind, tally] : won["groups"][0]["actions"].items()) {
        if (kind == "meeting" || kind == "penalty" || kind == "TV") {
            EXPECT_GE(tally["votes"].get<double>(), 0.0) << kind;
        }
    }
    for (const auto& [kind, tally] : lost["groups"][0]["actions"].items()) {
        if (kind == "board") {
            EXPECT_LE(tally["votes"].get<double>(), 0.0) << "a lost board costs votes";
        }
    }

    // The first row has one sample and the second has two. The table is refused for its uneven
    // rows although it is valid JSON.
    std::ofstream(dir_ / "broken.json") << R"({"skills": [0, 1], "games": {"meeting": [[1], [2, 3]]}})";
    EXPECT_EQ(run(balance(args + " --success '" + (dir_ / "broken.json").string() + "'", "broken")), 1);
}

// Exit code 2 stands for a command line that is refused: a required option left out, a number out
// of range, an unknown rival strategy or text where a number belongs. Code 1 is for well-formed
// arguments whose files cannot be used.
TEST_F(BalanceCommandTest, WrongArgumentsAreRefused) {
    for (const char* args : {"", "--runs 3", "--skill 0.5", "--runs 0 --skill 0.5", "--runs 3 --skill 1.5",
                             "--runs 3 --skill 0.5 --rivals clever", "--runs 3 --skill 0.5 --jobs 0", "--runs 3 --skill x"}) {
        EXPECT_EQ(run(std::string("'") + VORN_TOOL_PATH + "' balance " + args), 2) << args;
    }
    // The arguments themselves are fine here, but the content directory does not exist, hence 1
    // and not 2.
    EXPECT_EQ(run(balance("--runs 1 --skill 0.5 --content '" + (dir_ / "none").string() + "'", "none")), 1);
}

}  // namespace
