#pragma once
// Puts the games service's leaderboard behind the rules' `GamesLeaderboard`: a submitted
// score goes to the signed-in player's line on the service, and the board opens the
// service's own leaderboard screen. Start-up calls it.
namespace vorn {

class GamesLeaderboardGlue {
public:
    // The service's one leaderboard: the period's score.
    static constexpr const char* kLeaderboardId = "period_score";

    static void install();
};

}  // namespace vorn
