#pragma once
// The period's score: "scoresData" in the game document collects the achievements of the
// period (one number per tag) and the share it began with; the score screen turns them
// into lines weighted by the content's "scoreData".
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json_node.h"

namespace vorn {

struct ScoreLine {
    std::string tag;
    std::string title;  // translated
    int score = 0;
};

class ScoreUtils {
public:
    // A fresh "scoresData" holding the player's national share now.
    static void setStartVotes();
    static void addData(std::string_view _tag, float _level);

    static JsonNode scoresData();
    static void setScoresData(const JsonNode& data);
    // Held as its general-format text, so 7 significant digits.
    static float scoreTotal();
    static void setScoreTotal(float total);

    // The lines of the period so far: the share, its gain (never negative), then each tag of
    // "scoreData" that the period holds, in that order. Resets and accumulates `scoreTotal`.
    static std::vector<ScoreLine> scoreLines();
    // value × multiplier × 100, rounded half to even.
    static int lineScore(float value, float multiplier);

private:
    static std::string mScoreTotal;
};

// Sends the period's score to the backend; a missing reply asks
// "CONNECTION_ERROR_SEND_SCORE_RETRY". OK submits the rounded total to the games service's
// leaderboard and sends again; Cancel gives up. `busy` brackets every attempt.
class ScoreSubmission {
public:
    using Busy = std::function<void(bool busy)>;
    using Done = std::function<void(bool sent)>;
    static void start(Busy busy, Done done);

private:
    static void attempt(Busy busy, Done done);
};

// The games service's own leaderboard; the platform layer installs it, else a log line.
class GamesLeaderboard {
public:
    static void submit(long long score);
    static void showBoard();
    static void install(std::function<void(long long)> submit, std::function<void()> showBoard);
};

}  // namespace vorn
