// Direct scene loads: the program itself, headless, on a data folder of the test's own,
// with start-up against the embedded backend.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/program_shot_fixture.h"

namespace {

namespace fs = std::filesystem;
// Keys in document order, as the game reads them.
using json = nlohmann::ordered_json;

class GameStartTest : public vorn::test::ProgramShotTest {
protected:
    int vorn(const std::string& arguments, const std::string& script = "") {
        return ProgramShotTest::vorn("--headless " + arguments, script);
    }
    std::string read(const fs::path& file) const {
        std::ifstream in(file);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The script's answers, one per step.
    std::vector<json> steps() const {
        std::vector<json> out;
        std::istringstream lines(output());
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
        << output();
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
    ASSERT_EQ(vorn("--new-game KLP --scene Gallery", "doc game\n"), 0) << output();
    const json first = steps().at(0)["document"];
    EXPECT_EQ(first["partyShortName"], "KLP");
    EXPECT_EQ(first["partyName"], content()["parties"]["KLP"]["title"]);
    EXPECT_EQ(first["leaderTag"], "alpagut");

    ASSERT_EQ(vorn("--new-game GKP --scene Gallery", "doc game\n"), 0) << output();
    EXPECT_EQ(steps().at(0)["document"]["partyShortName"], "GKP");
    const std::string log = read(dir / "data" / "vorn.log");
    EXPECT_NE(log.find("gameIdDB: 0"), std::string::npos);
    EXPECT_NE(log.find("gameIdDB: 1"), std::string::npos) << "the first game keeps its slot";
}

TEST_F(GameStartTest, UnknownPartiesAndScenesExitWithCode2AndSayWhy) {
    EXPECT_EQ(vorn("--new-game NOPE --scene Gallery"), 2);
    EXPECT_NE(output().find("no party tagged NOPE"), std::string::npos) << output();
    EXPECT_NE(output().find("KLP"), std::string::npos) << "the parties there are";

    EXPECT_EQ(vorn("--new-game --scene Nowhere"), 2);
    EXPECT_NE(output().find("no scene named Nowhere"), std::string::npos) << output();
}

TEST_F(GameStartTest, AHeadlessRunWithoutANewGameStillFinishesStartUpFirst) {
    ASSERT_EQ(vorn("--scene Gallery", "doc permanent\n"), 0) << output();
    // The start gold of the content that start-up fetched; without it the profile has "0".
    const json profile = steps().at(0)["document"];
    EXPECT_EQ(profile["gold"], std::to_string(content()["commonParams"]["startGold"].get<int>()));
    EXPECT_NE(read(dir / "data" / "vorn.log").find("userid: "), std::string::npos);
}

TEST_F(GameStartTest, AScreenOpenedWithoutAGameReadsTheMapThatStartUpLoaded) {
    std::ifstream in(std::string(VORN_SOURCE_DIR) + "/content/Map.json");
    const std::size_t cities = json::parse(in)["cities"].size();
    ASSERT_GT(cities, 1u);
    // The first build of each comes before start-up and reads the game's map; only the vote
    // count reads it again when built afresh on the loaded content.
    const std::pair<const char*, std::size_t> cases[] = {{"ElectionProcess", cities}, {"City", 0}};
    for (const auto& [scene, held] : cases) {
        SCOPED_TRACE(scene);
        fs::remove_all(dir / "data");
        ASSERT_EQ(vorn(std::string("--scene ") + scene, "doc game\n"), 0) << output();
        const json game = steps().at(0)["document"];
        EXPECT_EQ(game.value("map", json::object()).size(), held);
    }
}

}  // namespace
