#pragma once
// Stand-in for the cloud-save and games service: six text variables per games-service player
// id, and the games service's leaderboards (each player's best score).
#include <array>
#include <cstdint>
#include <functional>

#include "server/request_fields.h"
#include "server/storage.h"

namespace vorn::server {

class CloudApi {
public:
    using Clock = std::function<std::int64_t()>;

    static const std::array<const char*, 6>& variableNames();
    static const std::array<const char*, 1>& leaderboardIds();
    // Lines a listing holds at most.
    static constexpr int kLeaderboardSize = 100;

    explicit CloudApi(Storage& storage, Clock clock = nullptr);

    // {"playerId"} → {"playerId", "variables": all six, "" when never written}
    Document load(const Document& request);
    // {"playerId", "variables": some of the six} → {"saved": count}; any other name refuses all.
    Document save(const Document& request);
    // {"playerId", "displayName", "leaderboard", "score"} → {"leaderboard", "best": the
    // player's best kept there}
    Document submitScore(const Document& request);
    // {"leaderboard", "playerId" (optional)} → {"leaderboard", "scores": [{"rank",
    // "displayName", "score"}], best first, and "me" with the player's own line when the
    // player has one}. Player ids are never listed: they are what signs a player in here.
    Document scores(const Document& request);

private:
    Storage& storage_;
    Clock clock_;
};

}  // namespace vorn::server
