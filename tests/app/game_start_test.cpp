// Direct scene loads: the program itself, headless, on a data folder of the test's own,
// with start-up against the embedded backend.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
// Keys in document order, as the game reads them.
using json = nlohmann::ordered_json;

class GameStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-start-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Runs vorn headless with these arguments and this script; the exit code.
    int vorn(const std::string& arguments, const std::string& script = "") {
        std::string command = std::string(VORN_BINARY_DIR) + "/app/vorn --headless --data-dir " + (dir / "data").string() +
                              " " + arguments;
        if (!script.empty()) {
            std::ofstream(dir / "script.txt") << script;
            command += " --script " + (dir / "script.txt").string();
        }
        command += " > " + (dir / "out.txt").string() + " 2> " + (dir / "err.txt").string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string read(const fs::path& file) const {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::string errors() const { return read(dir / "err.txt"); }
    // The script's answers, one per step.
    std::vector<json> steps() const {
        std::vector<json> out;
        std::istringstream lines(read(dir / "out.txt"));
        for (std::string line; std::getline(lines, line);) {
            if (!line.empty() && line.front() == '{') out.push_back(json::parse(line));
        }
        return out;
    }
    // The shipped content, as the embedded backend serves it.
    static json content() {
        std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/ContentsData.json");
        return json::parse(in);
    }

    fs::path dir;
};

TEST_F(GameStartTest, ANewGameOnTheGalleryShowsTheFramesMoneyAndCalendarByPath) {
    const json common = content()["commonParams"];
    ASSERT_EQ(vorn("--new-game --scene Gallery",
                   "exists Canvas/Screen\n"
                   "expect-text Canvas/Stocks/budgetArea " + std::to_string(common["startBudget"].get<int>()) + "\n"
                   "expect-text Canvas/Calendar/daysLeftText " + std::to_string(common["totalDays"].get<int>()) + "\n"
                   "exists Canvas/Calendar/passDayButton\n"
                   "exists Canvas/titleBar/GALLERY_TITLE\n"
                   "doc game\n"),
              0)
        << errors();
    const std::vector<json> answers = steps();
    ASSERT_EQ(answers.size(), 6u);
    const json game = answers.back()["document"];
    EXPECT_EQ(game["partyShortName"], content()["parties"].begin().key()) << "the content's first party";
    EXPECT_FALSE(game["leaderName"].get<std::string>().empty());
    // Start-up ran as for a player: it logged in to the embedded backend.
    const std::string log = read(dir / "data" / "vorn.log");
    EXPECT_NE(log.find("RuntimeMethodLoad: After first Scene loaded"), std::string::npos);
    EXPECT_NE(log.find("userid: "), std::string::npos);
}

TEST_F(GameStartTest, ATagPicksThatPartyAndEachNewGameTakesTheNextSlot) {
    ASSERT_EQ(vorn("--new-game KLP --scene Gallery", "doc game\n"), 0) << errors();
    const json first = steps().at(0)["document"];
    EXPECT_EQ(first["partyShortName"], "KLP");
    EXPECT_EQ(first["partyName"], content()["parties"]["KLP"]["title"]);
    EXPECT_EQ(first["leaderTag"], "alpagut");

    ASSERT_EQ(vorn("--new-game GKP --scene Gallery", "doc game\n"), 0) << errors();
    EXPECT_EQ(steps().at(0)["document"]["partyShortName"], "GKP");
    const std::string log = read(dir / "data" / "vorn.log");
    EXPECT_NE(log.find("gameIdDB: 0"), std::string::npos);
    EXPECT_NE(log.find("gameIdDB: 1"), std::string::npos) << "the first game keeps its slot";
}

TEST_F(GameStartTest, UnknownPartiesAndScenesExitWithCode2AndSayWhy) {
    EXPECT_EQ(vorn("--new-game NOPE --scene Gallery"), 2);
    EXPECT_NE(errors().find("no party tagged NOPE"), std::string::npos) << errors();
    EXPECT_NE(errors().find("KLP"), std::string::npos) << "the parties there are";

    EXPECT_EQ(vorn("--new-game --scene Nowhere"), 2);
    EXPECT_NE(errors().find("no scene named Nowhere"), std::string::npos) << errors();
}

TEST_F(GameStartTest, AHeadlessRunWithoutANewGameStillFinishesStartUpFirst) {
    ASSERT_EQ(vorn("--scene Gallery", "doc permanent\n"), 0) << errors();
    // The start gold of the content that start-up fetched; without it the profile has "0".
    const json profile = steps().at(0)["document"];
    EXPECT_EQ(profile["gold"], std::to_string(content()["commonParams"]["startGold"].get<int>()));
    EXPECT_NE(read(dir / "data" / "vorn.log").find("userid: "), std::string::npos);
}

}  // namespace
