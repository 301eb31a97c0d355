// The table of tools/bot_success.json against the bots themselves: every mini-game scene
// played headless by its bot, through the same start messages, choices and finish dialog a
// player meets, and the success percent read from what the settlement reported.
//
// The check in the test command plays a few games per mini-game and compares them with the
// table. To measure the table afresh (see tools/README.md):
//   VORN_BOT_SUCCESS_OUT=tools/bot_success.json build/tests/tools/bot_success/bot_success_tests
//     --gtest_also_run_disabled_tests --gtest_filter='*MeasureTheTable'
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "campaign/map/map.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "minigames/board/board_bot.h"
#include "minigames/board/board_screen.h"
#include "minigames/law/law_bot.h"
#include "minigames/law/law_screen.h"
#include "minigames/penalty/penalty.h"
#include "minigames/penalty/penalty_bot.h"
#include "minigames/penalty/penalty_screen.h"
#include "minigames/rally/miting_bot.h"
#include "minigames/rally/miting_screen.h"
#include "minigames/road/road_bot.h"
#include "minigames/road/road_screen.h"
#include "minigames/tv/tv_bot.h"
#include "minigames/tv/tv_screen.h"
#include "state/board_request.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/scene_names.h"
#include "tests/campaign/campaign_fixture.h"
#include "tools/bot_success.h"

namespace vorn::test {
namespace {

constexpr const char* kOk = "Canvas/MessageDialog/insideBgr/buttons/okButton";
constexpr const char* kReturn = "Canvas/EventFinishDialog/insideBgr/returnButton";
constexpr const char* kLawChoice = "Canvas/LawSelectDialog/insideBgr/selectionRoot/LawSelectionItem0";
constexpr const char* kLawStart = "Canvas/LawSelectDialog/insideBgr/startButton";

struct MiniGame {
    std::string key;     // as in the table: "meeting", ..., "visit3"
    std::string scene;
    std::string city;    // the selected city; a drive's level comes from it
    std::string word;    // the analytics word: "minigame_<word>_success" / "_fail"
    // Adds the bot; the road's starts with the drive, the others after the start message.
    std::function<void(engine::ScriptedInput&, float)> addBot;
    bool botAtStart = false;
};

template <class Bot>
std::function<void(engine::ScriptedInput&, float)> botOf() {
    return [](engine::ScriptedInput& input, float skill) { engine::GameObject::create("Bot")->addComponent<Bot>(input, skill); };
}

constexpr const char* kElsewhere = "ADANA";

// A city of each drive level, the first in the map's order.
std::string cityOfLevel(int level) {
    for (const auto& name : ContentsData::cities().keys()) {
        if (ContentsData::cities()[name]["level"].i() == level) return name;
    }
    return {};
}

std::vector<MiniGame> miniGames() {
    std::vector<MiniGame> games = {
        {"meeting", std::string(SceneNames::kMeeting), "ADANA", "meeting", botOf<MitingBot>()},
        {"penalty", std::string(SceneNames::kPenalty), "ADANA", "penalty", botOf<PenaltyBot>()},
        {"TV", std::string(SceneNames::kTV), "", "tv", botOf<TvBot>()},
        {"law", std::string(SceneNames::kLaw), "", "kanun", botOf<LawBot>()},
        {"board", std::string(SceneNames::kBoard), "", "tokmak", botOf<BoardBot>()},
    };
    int levels = 0;
    for (const auto& name : ContentsData::cities().keys()) levels = std::max(levels, ContentsData::cities()[name]["level"].i());
    for (int level = 1; level <= levels; ++level) {
        const std::string city = cityOfLevel(level);
        if (city.empty()) continue;
        games.push_back({"visit" + std::to_string(level), SceneNames::road(ContentsData::cities()[city]["road"].i()), city,
                         "travel", botOf<RoadBot>(), true});
    }
    return games;
}

class BotSuccessMeasure : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // After the fixture's set-up, whose reset leaves stand-ins in their place.
        MitingScreen::registerScene();
        PenaltyScreen::registerScene();
        TvScreen::registerScene();
        LawScreen::registerScene();
        BoardScreen::registerScene();
        RoadScreen::registerScene();
        VornRules::isInitialized = true;
    }

    // The success percent the settlement reported, or -1 for a drive given up broken down or
    // out of time (the leader stays where he was); none when the play never ended.
    std::optional<float> play(const MiniGame& game, float skill) {
        restoreGame();
        // A game past its first board has the party's line, and the rally and the debate take
        // up by themselves whatever is on it; the board is measured as before, without one.
        if (game.key != "board") {
            for (int slot = 0; slot < 3; ++slot) CurrentGame::setPolitics("ideology", slot, JsonNode(slot));
        }
        CurrentGame::setBudget(1000);
        Map::selectedCity = game.city;
        // The first try of its event, as a game's play is: the debate and the law vote pass the
        // day as they start, which a retry after a video does not.
        Map::canMiniGameRevive = true;
        BoardRequest::forPolitics = false;
        events->clear();
        // A drive starts elsewhere: the only level-1 city may be the one a new game starts in.
        if (game.key.rfind("visit", 0) == 0 && CurrentGame::city() == game.city) CurrentGame::setCity(kElsewhere);
        const std::string before = CurrentGame::city();
        load(game.scene);
        bool botAdded = false;
        bool lawChosen = false;
        const auto addBot = [&] {
            if (botAdded) return;
            game.addBot(script(), skill);
            botAdded = true;
        };
        const std::string success = "minigame_" + game.word + "_success";
        const std::string fail = "minigame_" + game.word + "_fail";
        for (int frame = 0; frame < 60 * 150; ++frame) {
            frames(1);
            if (game.botAtStart && frame == 3 * 60 + 12) addBot();
            // The choice of a law comes after the flight into the chamber: one law, then start.
            if (!lawChosen && frame >= 60 * 8 && exists(kLawChoice) && exists(kLawStart)) {
                lawChosen = true;
                tap(kLawChoice);
                tap(kLawStart);
                continue;
            }
            if (exists(kOk)) {
                tap(kOk);
                seconds(0.5f);
                if (!game.botAtStart) addBot();
                continue;
            }
            if (exists(kReturn)) {
                tap(kReturn);
                tap(kReturn);
                seconds(0.5f);
            }
            for (const auto& name : reported()) {
                if (name != success && name != fail) continue;
                const float s = reportedScore(name);
                if (game.key.rfind("visit", 0) == 0 && CurrentGame::city() == before) return tools::BotSuccess::kAbandoned;
                return s;
            }
        }
        return std::nullopt;
    }

    // `count` settled plays, sorted; a play that never ends is left out and counted.
    std::vector<float> samples(const MiniGame& game, float skill, int count, int& unsettled) {
        std::vector<float> found;
        for (int i = 0; static_cast<int>(found.size()) < count && i < 3 * count; ++i) {
            engine::Random::seed(1000u + static_cast<unsigned>(i) * 7919u + static_cast<unsigned>(skill * 100.0f));
            if (const auto s = play(game, skill)) {
                found.push_back(*s);
            } else {
                ++unsettled;
            }
        }
        std::sort(found.begin(), found.end());
        return found;
    }
};

float factor(float s) { return s < 0.0f ? -100.0f : 2.0f * s - 100.0f; }

// A few plays of every mini-game at a low and at a full skill land where the shipped table
// says the bots land: the table was measured on these very screens and bots.
TEST_F(BotSuccessMeasure, TheShippedTableHoldsForTheBotsOfToday) {
    const tools::BotSuccess& table = tools::BotSuccess::shipped();
    for (const MiniGame& game : miniGames()) {
        if (game.key != "visit1" && game.key.rfind("visit", 0) == 0) continue;  // one drive level is enough here
        ASSERT_TRUE(table.has(game.key)) << game.key;
        for (float skill : {0.3f, 1.0f}) {
            SCOPED_TRACE(game.key + " at skill " + std::to_string(skill));
            int unsettled = 0;
            const std::vector<float> found = samples(game, skill, 3, unsettled);
            ASSERT_FALSE(found.empty());
            float mean = 0.0f;
            for (float s : found) mean += factor(s) / static_cast<float>(found.size());
            // Three plays against the table's mean factor: wide, but a bot that changed its
            // play (or a table of another game) lands far outside it.
            EXPECT_NEAR(mean, table.expectedFactor(game.key, skill), 60.0f);
        }
    }
}

// Measures the whole table: VORN_BOT_SUCCESS_OUT names the file, VORN_BOT_SUCCESS_SAMPLES the
// plays per skill (12), VORN_BOT_SUCCESS_GAMES a comma list to measure only some games,
// VORN_BOT_SUCCESS_SKILLS one of only some skills.
TEST_F(BotSuccessMeasure, DISABLED_MeasureTheTable) {
    const char* out = std::getenv("VORN_BOT_SUCCESS_OUT");
    ASSERT_NE(out, nullptr) << "set VORN_BOT_SUCCESS_OUT to the table's file";
    const char* count = std::getenv("VORN_BOT_SUCCESS_SAMPLES");
    const int plays = count ? std::max(1, std::atoi(count)) : 12;
    const char* only = std::getenv("VORN_BOT_SUCCESS_GAMES");
    const std::string wanted = only ? "," + std::string(only) + "," : "";
    std::vector<double> skills;
    for (int i = 0; i <= 10; ++i) skills.push_back(i / 10.0);
    // A comma list of skills measures only those, so one game's rows can be measured in parallel.
    if (const char* some = std::getenv("VORN_BOT_SUCCESS_SKILLS")) {
        skills.clear();
        std::stringstream list(some);
        for (std::string skill; std::getline(list, skill, ',');) skills.push_back(std::stod(skill));
    }

    nlohmann::ordered_json table;
    table["about"] = "success percents of the screens' bots, per mini-game and skill, sorted; -1 = a drive given up; "
                     "measured by tests/tools/bot_success/bot_success_measure_test.cpp";
    table["skills"] = skills;
    nlohmann::ordered_json games = nlohmann::ordered_json::object();
    nlohmann::ordered_json unsettledPlays = nlohmann::ordered_json::object();
    for (const MiniGame& game : miniGames()) {
        int unsettled = 0;
        if (!wanted.empty() && wanted.find("," + game.key + ",") == std::string::npos) continue;
        nlohmann::ordered_json rows = nlohmann::ordered_json::array();
        for (double skill : skills) {
            nlohmann::ordered_json row = nlohmann::ordered_json::array();
            for (float s : samples(game, static_cast<float>(skill), plays, unsettled)) row.push_back(std::round(s * 100.0) / 100.0);
            rows.push_back(row);
        }
        games[game.key] = rows;
        table["samplesPerSkill"][game.key] = plays;
        if (unsettled > 0) unsettledPlays[game.key] = unsettled;
    }
    // Plays the bot never brought to an end (left out of the samples, redrawn).
    table["unsettled"] = unsettledPlays;
    table["games"] = games;
    std::ofstream file(out);
    file << table.dump(1) << "\n";
    ASSERT_TRUE(file.good()) << out;
}

}  // namespace
}  // namespace vorn::test
