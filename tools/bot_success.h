#pragma once
// How well the screens' bots play each mini-game at a skill from 0 to 1: for every game and
// every skill of a grid, the success percents (0 to 100) their plays ended with, sorted; −1
// is a road trip broken down or out of time. Measured by playing the scenes headless
// (tests/tools/bot_success_measure.cpp) and kept as data in tools/bot_success.json, so the
// balance run draws results the real policies reach without playing any scene.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace vorn::tools {

class BotSuccess {
public:
    static constexpr float kAbandoned = -1.0f;

    // The table built into the tool.
    static const BotSuccess& shipped();
    // None, with `error` set, for a table of the wrong shape.
    static std::optional<BotSuccess> fromJson(const nlohmann::json& table, std::string& error);

    // One result at `skill` for `game` ("meeting", "penalty", "TV", "law", "board", "visit1" to
    // "visitN" by drive level; a level beyond the table plays as its highest): the sample at
    // quantile `q` (0 to 1) of each neighbouring skill, blended linearly.
    float draw(const std::string& game, float skill, float q) const;
    // The expected vote factor 2 × s − 100 at `skill`, an abandoned drive counting −100.
    float expectedFactor(const std::string& game, float skill) const;
    bool has(const std::string& game) const;

private:
    struct Game {
        std::string name;
        std::vector<std::vector<float>> samples;  // per skill of the grid, sorted
    };
    const Game* find(const std::string& game) const;

    std::vector<float> skills_;
    std::vector<Game> games_;
};

}  // namespace vorn::tools
