/*
 * Builds the period's score and sends it. Achievements gather in the game document, scoreLines
 * weights them and leaves their sum in mScoreTotal, and a submission sends whatever total is held
 * at that moment. The lines must therefore be built before a submission starts. When no reply
 * comes the player is asked, and agreeing runs the attempt again.
 */
#include "state/score_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/game_messages.h"
#include "state/lang.h"
#include "state/rule_hooks.h"

namespace vorn {

std::string ScoreUtils::mScoreTotal = "0";

namespace {

float playerShare() { return CurrentGame::parties()["votes"][CurrentGame::partyShortName()].n(); }

struct LeaderboardHooks {
    std::function<void(long long)> submit;
    std::function<void()> showBoard;
};

LeaderboardHooks& hooks() {
    static LeaderboardHooks h;
    return h;
}

}  // namespace

void ScoreUtils::setStartVotes() {
    JsonNode data = JsonNode::object();
    data.add("startVotes", playerShare());
    // Achievements of the earlier period go with the old node, so this has to run before the first
    // addData of a new one.
    CurrentGame::json().add("scoresData", data);
    engine::Log::info("start votes: " + data["startVotes"].str());
}

void ScoreUtils::addData(std::string_view _tag, float _level) {
    JsonNode data = scoresData();
    // Nothing writes the node back afterwards: the change counts on `data` referring to the entry
    // inside the game document.
    data.AddValue(_tag, _level);
    engine::Log::info("playerData: " + data.dump());
}

JsonNode ScoreUtils::scoresData() { return CurrentGame::json().SetGetField("scoresData"); }

void ScoreUtils::setScoresData(const JsonNode& data) { CurrentGame::json().add("scoresData", data); }

float ScoreUtils::scoreTotal() { return std::strtof(mScoreTotal.c_str(), nullptr); }

void ScoreUtils::setScoreTotal(float total) {
    char text[32];
    // 12345678 becomes "1.234568e+07" and reads back as 12345680.
    std::snprintf(text, sizeof text, "%.7g", static_cast<double>(total));
    mScoreTotal = text;
}

int ScoreUtils::lineScore(float value, float multiplier) {
    const float points = value * multiplier * 100.0f;
    // With the default rounding mode, 0.125 × 1 × 100 = 12.5 gives 12, while 0.375 × 1 × 100 =
    // 37.5 gives 38.
    return static_cast<int>(std::nearbyint(points));
}

std::vector<ScoreLine> ScoreUtils::scoreLines() {
    const JsonNode weights = ContentsData::json()["scoreData"];
    const JsonNode data = scoresData();
    std::vector<ScoreLine> lines;
    // Starting from zero lets the lines be built repeatedly without the total growing.
    setScoreTotal(0.0f);
    auto addLine = [&](const std::string& tag, float value) {
        const JsonNode weight = weights[tag];
        const int score = lineScore(value, weight["multiplier"].n());
        setScoreTotal(scoreTotal() + static_cast<float>(score));
        lines.push_back({tag, Lang::text(weight["title"].str()), score});
    };
    const float share = playerShare();
    addLine("votes", share);
    // A share of 0.30 after a start of 0.25 with multiplier 10 gives 50 points; a fallen share
    // still gets a line, with 0.
    if (data.HasField("startVotes")) addLine("votesBonus", std::max(share - data["startVotes"].n(), 0.0f));
    for (const std::string& tag : weights.keys()) {
        // Both vote lines were added above, and a second one would count them twice in the total.
        if (tag == "votes" || tag == "votesBonus" || !data.HasField(tag)) continue;
        addLine(tag, data[tag].n());
    }
    return lines;
}

void ScoreSubmission::start(Busy busy, Done done) { attempt(std::move(busy), std::move(done)); }

void ScoreSubmission::attempt(Busy busy, Done done) {
    if (busy) busy(true);
    // The callbacks are captured by copy because the reply may come after this call has returned.
    RuleHooks::sendScore(ScoreUtils::scoreTotal(), [busy, done](JsonNode reply) {
        if (busy) busy(false);
        if (reply.exists()) {
            if (done) done(true);
            return;
        }
        engine::Log::warning("score: no reply from the backend");
        GameMessages::ask("CONNECTION_ERROR_SEND_SCORE_RETRY", [busy, done](bool retry) {
            if (!retry) {
                if (done) done(false);
                return;
            }
            // The total is read anew at each retry, and each retry submits it to the leaderboard
            // once more before sending.
            GamesLeaderboard::submit(std::llround(ScoreUtils::scoreTotal()));
            attempt(busy, done);
        });
    });
}

void GamesLeaderboard::submit(long long score) {
    if (hooks().submit) {
        hooks().submit(score);
    } else {
        engine::Log::info("games leaderboard: no games service; score " + std::to_string(score) + " not submitted");
    }
}

void GamesLeaderboard::showBoard() {
    if (hooks().showBoard) {
        hooks().showBoard();
    } else {
        engine::Log::info("games leaderboard: no games service to show");
    }
}

void GamesLeaderboard::install(std::function<void(long long)> submit, std::function<void()> showBoard) {
    // Both hooks are replaced together; an empty one brings back its log line.
    hooks() = {std::move(submit), std::move(showBoard)};
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("ScoreUtils", [] {
    ScoreUtils::setScoreTotal(0.0f);
    hooks() = {};
});
}  // namespace

}  // namespace vorn
