/*
 * Looks up how well a bot of a given skill does in a mini-game, from a table of measured plays.
 * fromJson checks the table and sorts its rows, and the lookups lean on what it enforces: strictly
 * growing skills, one non-empty row per skill, equal row lengths within a game. draw and
 * expectedFactor both go through find, and expectedFactor averages over draw, so a change to the
 * blending in draw moves the expected values too. No randomness lives here: the caller supplies
 * the quantile.
 */
#include "tools/bot_success.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "tools/bot_success_table.h"

namespace vorn::tools {

namespace {

// Maps 0, 50 and 100 percent to −100, 0 and 100. The negative marker needs its own case, since the
// formula would turn −1 into −102.
float factorOf(float s) { return s < 0.0f ? -100.0f : 2.0f * s - 100.0f; }

}  // namespace

// The table is parsed on the first call and shared by later ones, so the reference stays valid
// until the program exits.
const BotSuccess& BotSuccess::shipped() {
    static const BotSuccess table = [] {
        std::string error;
        auto parsed = fromJson(nlohmann::json::parse(kBotSuccessTable), error);
        if (!parsed) {
            // The table is built in: a broken one is a build fault, not a user's.
            std::fprintf(stderr, "vorn-tool: the built-in bot success table is broken: %s\n", error.c_str());
            std::abort();
        }
        return *parsed;
    }();
    return table;
}

std::optional<BotSuccess> BotSuccess::fromJson(const nlohmann::json& table, std::string& error) {
    BotSuccess result;
    if (!table.is_object() || !table.contains("skills") || !table["skills"].is_array() || !table.contains("games") ||
        !table["games"].is_object()) {
        error = "needs \"skills\" (a list) and \"games\" (an object)";
        return std::nullopt;
    }
    for (const auto& skill : table["skills"]) {
        if (!skill.is_number()) {
            error = "a skill is not a number";
            return std::nullopt;
        }
        const float value = skill.get<float>();
        // Strict growth keeps the divisor in draw above zero, so a repeated skill is refused like
        // a falling one.
        if (!result.skills_.empty() && value <= result.skills_.back()) {
            error = "skills must grow";
            return std::nullopt;
        }
        result.skills_.push_back(value);
    }
    if (result.skills_.empty()) {
        error = "no skills";
        return std::nullopt;
    }
    for (const auto& [name, rows] : table["games"].items()) {
        if (!rows.is_array() || rows.size() != result.skills_.size()) {
            error = name + ": one list of samples per skill";
            return std::nullopt;
        }
        Game game{name, {}};
        // Zero means no row has been read yet; the first row sets the width for this game only.
        std::size_t width = 0;
        for (const auto& row : rows) {
            std::vector<float> samples;
            for (const auto& s : row) {
                if (!s.is_number()) {
                    error = name + ": a sample is not a number";
                    return std::nullopt;
                }
                samples.push_back(s.get<float>());
            }
            if (samples.empty() || (width && samples.size() != width)) {
                error = name + ": every skill needs the same number of samples, at least one";
                return std::nullopt;
            }
            width = samples.size();
            // Sorting is what lets draw treat a position in the row as a quantile.
            std::sort(samples.begin(), samples.end());
            game.samples.push_back(std::move(samples));
        }
        result.games_.push_back(std::move(game));
    }
    return result;
}

const BotSuccess::Game* BotSuccess::find(const std::string& game) const {
    for (const Game& g : games_) {
        if (g.name == game) return &g;
    }
    // A drive level beyond the table plays as the highest level it has.
    if (game.rfind("visit", 0) == 0 && game.size() > 5) {
        // Levels compare as numbers, so visit10 ranks above visit9; with visit1 to visit3 in the
        // table, "visit7" gets visit3.
        const Game* highest = nullptr;
        int highestLevel = 0;
        for (const Game& g : games_) {
            if (g.name.rfind("visit", 0) != 0 || g.name.size() <= 5) continue;
            const int level = std::atoi(g.name.c_str() + 5);
            if (level > highestLevel) {
                highestLevel = level;
                highest = &g;
            }
        }
        return highest;
    }
    return nullptr;
}

bool BotSuccess::has(const std::string& game) const { return find(game) != nullptr; }

float BotSuccess::draw(const std::string& game, float skill, float q) const {
    const Game* g = find(game);
    // 50 percent is a vote factor of 0, the same answer expectedFactor gives for an unknown game.
    if (!g) return 50.0f;
    const std::size_t width = g->samples.front().size();
    // With 20 samples, q 0.5 picks index 10; q 1 would give 20, one past the end, hence the cap.
    const std::size_t at = std::min(width - 1, static_cast<std::size_t>(std::max(0.0f, q) * static_cast<float>(width)));
    skill = std::clamp(skill, skills_.front(), skills_.back());
    std::size_t upper = 0;
    while (upper + 1 < skills_.size() && skills_[upper] < skill) ++upper;
    if (upper == 0 || skills_[upper] == skill) return g->samples[upper][at];
    const std::size_t lower = upper - 1;
    // On a grid of 0, 0.5 and 1, skill 0.6 gives t = 0.2 between the last two; samples 40 and 80
    // then blend to 48.
    const float t = (skill - skills_[lower]) / (skills_[upper] - skills_[lower]);
    const float a = g->samples[lower][at];
    const float b = g->samples[upper][at];
    // A broken-down drive has no percent to blend: the nearer skill's outcome stands.
    if (a < 0.0f || b < 0.0f) return t < 0.5f ? a : b;
    return a + (b - a) * t;
}

float BotSuccess::expectedFactor(const std::string& game, float skill) const {
    const Game* g = find(game);
    if (!g) return 0.0f;
    const std::size_t width = g->samples.front().size();
    float sum = 0.0f;
    for (std::size_t i = 0; i < width; ++i) {
        // The middle of each of the `width` equal slices hits each sample position once: for 4
        // samples, 0.125, 0.375, 0.625 and 0.875.
        sum += factorOf(draw(game, skill, (static_cast<float>(i) + 0.5f) / static_cast<float>(width)));
    }
    return sum / static_cast<float>(width);
}

}  // namespace vorn::tools
