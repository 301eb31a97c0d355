#pragma once
// The PostgreSQL store's leaderboard rows, as sqlite_leaderboard.h for SQLite: each user's best
// per window and the players per score bucket, kept in the caller's transaction.
#include <cstdint>
#include <optional>
#include <vector>

#include "server/leaderboard_window.h"
#include "server/storage.h"

namespace vorn::server {

class PgConnection;

// The caller holds the user's row lock, so one user's scores are counted one at a time.
void recordPostgresBest(PgConnection& db, std::int64_t userId, std::int64_t scoreId,
                        double score, std::int64_t at);

std::vector<RankedScore> postgresTopScores(PgConnection& db, const LeaderboardWindow& window,
                                           int limit);
std::optional<RankedScore> postgresRankOf(PgConnection& db, const LeaderboardWindow& window,
                                          std::int64_t userId);

}  // namespace vorn::server
