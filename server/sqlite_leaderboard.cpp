/*
 * Maintains and reads the rows that make ranks cheap: one best score per user and window, and
 * player counts per score bucket. Recording a score updates the bests first, collects the bucket
 * changes they cause and then adds these to the counts. The two readers order by score and then by
 * lower score id, so a user's rank agrees with the place in the top list. Recording opens no
 * transaction itself; without one around it, a failure halfway would leave counts that do not
 * match the bests.
 */
#include "server/sqlite_leaderboard.h"

#include "server/leaderboard_ranks.h"
#include "server/sqlite_connection.h"

namespace vorn::server {

void recordSqliteBest(SqliteConnection& db, std::int64_t userId, std::int64_t scoreId,
                      double score, std::int64_t at) {
    std::vector<BucketChange> changes;
    for (const LeaderboardWindow& window : leaderboardWindowsAt(at)) {
        auto current = db.prepare(
            "SELECT score FROM leaderboard_best WHERE board = ?1 AND period = ?2 AND user_id = ?3");
        current.bind(1, static_cast<std::int64_t>(window.board)).bind(2, window.period).bind(3, userId);
        // Stays empty for the user's first score in this window, which is how addBucketChanges can
        // tell a new player from an improved one.
        std::optional<double> previous;
        if (current.step()) previous = current.real(0);
        // A tie keeps the earlier score.
        if (previous && score <= *previous) continue;
        auto best = db.prepare(
            "INSERT INTO leaderboard_best (board, period, user_id, score_id, score) "
            "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (board, period, user_id) "
            "DO UPDATE SET score_id = excluded.score_id, score = excluded.score");
        best.bind(1, static_cast<std::int64_t>(window.board))
            .bind(2, window.period)
            .bind(3, userId)
            .bind(4, scoreId)
            .bind(5, score)
            .run();
        addBucketChanges(window, previous, score, changes);
    }
    orderBucketChanges(changes);
    for (const BucketChange& change : changes) {
        // The change is added to what the row holds, so an existing count of 12 with a change of
        // -1 becomes 11.
        auto count = db.prepare(
            "INSERT INTO leaderboard_counts (board, period, span, bucket, players) "
            "VALUES (?1, ?2, ?3, ?4, ?5) ON CONFLICT (board, period, span, bucket) "
            "DO UPDATE SET players = players + excluded.players");
        count.bind(1, static_cast<std::int64_t>(change.window.board))
            .bind(2, change.window.period)
            .bind(3, static_cast<std::int64_t>(change.span))
            .bind(4, change.bucket)
            .bind(5, static_cast<std::int64_t>(change.change))
            .run();
    }
}

namespace {

RankedScore readEntry(const SqliteStatement& row, std::int64_t rank) {
    RankedScore entry;
    entry.rank = rank;
    entry.userId = row.integer(0);
    entry.username = row.text(1);
    entry.votesRatio = row.real(2);
    entry.score = row.real(3);
    entry.partyData = row.text(4);
    return entry;
}

}  // namespace

std::vector<RankedScore> sqliteTopScores(SqliteConnection& db, const LeaderboardWindow& window,
                                         int limit) {
    auto statement = db.prepare(R"sql(
        SELECT b.user_id, s.username, s.votes_ratio, s.score, s.party_data
        FROM leaderboard_best b JOIN scores s ON s.id = b.score_id
        WHERE b.board = ?1 AND b.period = ?2
        ORDER BY b.score DESC, b.score_id ASC LIMIT ?3)sql");
    statement.bind(1, static_cast<std::int64_t>(window.board))
        .bind(2, window.period)
        .bind(3, static_cast<std::int64_t>(limit));
    std::vector<RankedScore> entries;
    // The rank is the row's position: with two entries already read, the next gets 2 + 1 = 3.
    while (statement.step())
        entries.push_back(readEntry(statement, static_cast<std::int64_t>(entries.size()) + 1));
    return entries;
}

std::optional<RankedScore> sqliteRankOf(SqliteConnection& db, const LeaderboardWindow& window,
                                        std::int64_t userId) {
    auto mine = db.prepare(R"sql(
        SELECT b.user_id, s.username, s.votes_ratio, s.score, s.party_data, b.score_id, b.score
        FROM leaderboard_best b JOIN scores s ON s.id = b.score_id
        WHERE b.board = ?1 AND b.period = ?2 AND b.user_id = ?3)sql");
    mine.bind(1, static_cast<std::int64_t>(window.board)).bind(2, window.period).bind(3, userId);
    // No best in this window means no rank, rather than a last place.
    if (!mine.step()) return std::nullopt;
    const std::int64_t scoreId = mine.integer(5);
    const double best = mine.real(6);
    RankBounds bounds = rankBounds(best);

    // Sums the players ahead in three parts: whole coarse buckets, fine buckets up to the coarse
    // edge, and single rows from the user's own score up to bucketHigh. The ranges from rankBounds
    // must neither overlap nor leave a gap, or players are counted twice or missed. On an equal
    // score only a lower score_id is ahead, which also leaves out the user's own row. COALESCE is
    // needed because SUM over no rows is NULL and would make the whole sum NULL.
    auto ahead = db.prepare(R"sql(
        SELECT
          (SELECT COALESCE(SUM(players), 0) FROM leaderboard_counts
           WHERE board = ?1 AND period = ?2 AND span = ?3 AND bucket > ?4)
        + (SELECT COALESCE(SUM(players), 0) FROM leaderboard_counts
           WHERE board = ?1 AND period = ?2 AND span = 1 AND bucket > ?5 AND bucket < ?6)
        + (SELECT COUNT(*) FROM leaderboard_best
           WHERE board = ?1 AND period = ?2 AND score >= ?7 AND score < ?8
             AND (score > ?7 OR score_id < ?9)))sql");
    ahead.bind(1, static_cast<std::int64_t>(window.board))
        .bind(2, window.period)
        .bind(3, kCoarseSpan)
        .bind(4, bounds.coarseAbove)
        .bind(5, bounds.fineAbove)
        .bind(6, bounds.fineBelowLimit)
        .bind(7, best)
        .bind(8, bounds.bucketHigh)
        .bind(9, scoreId);
    ahead.step();
    // Parts of 20, 5 and 2 give rank 28. `mine` is still on its row here, which keeps its read
    // transaction open, so both queries see the same state of the database.
    return readEntry(mine, ahead.integer(0) + 1);
}

}  // namespace vorn::server
