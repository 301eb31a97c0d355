#pragma once
// The SQLite store's leaderboard rows: each user's best per window and the players per score
// bucket (server/leaderboard_ranks.h), kept in step with the scores in the caller's transaction.
#include <cstdint>
#include <optional>
#include <vector>

#include "server/leaderboard_window.h"
#include "server/storage.h"

namespace vorn::server {

class SqliteConnection;

// Counts score `scoreId` (sent at `at`) towards the user's best of each of its windows.
void recordSqliteBest(SqliteConnection& db, std::int64_t userId, std::int64_t scoreId,
                      double score, std::int64_t at);

std::vector<RankedScore> sqliteTopScores(SqliteConnection& db, const LeaderboardWindow& window,
                                         int limit);
std::optional<RankedScore> sqliteRankOf(SqliteConnection& db, const LeaderboardWindow& window,
                                        std::int64_t userId);

}  // namespace vorn::server
