/*
 * Keeps two tables in step: leaderboard_best with a user's best score per board and period, and
 * leaderboard_counts with the number of players per score bucket. recordPostgresBest updates both
 * for a new score, and postgresRankOf sums the counts of higher buckets, so it need not count each
 * better player row by row. postgresTopScores reads the best rows directly. No transaction is
 * opened here: recordPostgresBest needs the caller's, or a failure halfway would leave the tables
 * disagreeing. Both readers place equal scores by the lower score_id, so list and rank agree.
 */
#include "server/postgres_leaderboard.h"

#include "server/leaderboard_ranks.h"
#include "server/postgres_connection.h"

namespace vorn::server {

void recordPostgresBest(PgConnection& db, std::int64_t userId, std::int64_t scoreId,
                        double score, std::int64_t at) {
    std::vector<BucketChange> changes;
    // Each window is judged by itself: a score can be a new best in one period and fall short in
    // another.
    for (const LeaderboardWindow& window : leaderboardWindowsAt(at)) {
        PgResult current = db.run(
            "SELECT score FROM leaderboard_best WHERE board = $1 AND period = $2 AND user_id = $3",
            PgParams().add(window.board).add(window.period).add(userId));
        // Empty means the user has no row in this window yet. A 0 could not say so, since it may
        // be a real score.
        std::optional<double> previous;
        if (current.rows() > 0) previous = current.real(0, 0);
        // A tie keeps the earlier score.
        if (previous && score <= *previous) continue;
        db.run("INSERT INTO leaderboard_best (board, period, user_id, score_id, score) "
               "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (board, period, user_id) "
               "DO UPDATE SET score_id = excluded.score_id, score = excluded.score",
               PgParams().add(window.board).add(window.period).add(userId).add(scoreId).add(score));
        // Changes are only collected here, so that they can be put in order across all the windows
        // before any is written.
        addBucketChanges(window, previous, score, changes);
    }
    // Many users share these count rows, and each upsert locks its row until the transaction ends.
    // Writing them in one common order keeps two transactions from each waiting for a row the
    // other holds.
    orderBucketChanges(changes);
    for (const BucketChange& change : changes) {
        // The addition happens in SQL on the current row, so changes by different users add up: 7
        // players and a change of 1 give 8. A bucket without a row starts at the change itself.
        db.run("INSERT INTO leaderboard_counts (board, period, span, bucket, players) "
               "VALUES ($1, $2, $3, $4, $5) ON CONFLICT (board, period, span, bucket) "
               "DO UPDATE SET players = leaderboard_counts.players + excluded.players",
               PgParams()
                   .add(change.window.board)
                   .add(change.window.period)
                   .add(change.span)
                   .add(change.bucket)
                   .add(change.change));
    }
}

namespace {

// Both queries must select user id, username, votes ratio, score and party data as columns 0 to 4,
// in that order.
RankedScore readEntry(const PgResult& rows, int row, std::int64_t rank) {
    RankedScore entry;
    entry.rank = rank;
    entry.userId = rows.integer(row, 0);
    entry.username = rows.text(row, 1);
    entry.votesRatio = rows.real(row, 2);
    entry.score = rows.real(row, 3);
    entry.partyData = rows.text(row, 4);
    return entry;
}

}  // namespace

std::vector<RankedScore> postgresTopScores(PgConnection& db, const LeaderboardWindow& window,
                                           int limit) {
    // The name and party data come from the score's own row, as they were when it was submitted.
    PgResult rows = db.run(R"sql(
        SELECT b.user_id, s.username, s.votes_ratio, s.score, s.party_data
        FROM leaderboard_best b JOIN scores s ON s.id = b.score_id
        WHERE b.board = $1 AND b.period = $2
        ORDER BY b.score DESC, b.score_id ASC LIMIT $3)sql",
                           PgParams().add(window.board).add(window.period).add(limit));
    std::vector<RankedScore> entries;
    // The rank is the position in the list, so equal scores still get different ranks.
    for (int row = 0; row < rows.rows(); ++row) entries.push_back(readEntry(rows, row, row + 1));
    return entries;
}

// One round trip: the player's best and, from it, the bounds of rankBounds (leaderboard_ranks.h)
// worked out the same way in SQL (fine bucket floor(score) held within +-2^52, coarse bucket
// floor(fine / kCoarseSpan), the own bucket open-ended at the top limit).
std::optional<RankedScore> postgresRankOf(PgConnection& db, const LeaderboardWindow& window,
                                          std::int64_t userId) {
    // Suppose $4 were 1000 and the best 2345.6: fine is 2345 and coarse 2. The rank is 1, plus
    // players in coarse buckets above 2 (scores from 3000), plus fine buckets 2346 to 2999, plus
    // rows scoring above 2345.6 and below 2346, plus equal scores with a lower score_id. The
    // division is done in numeric so that floor rounds negatives down: fine -1 belongs to coarse
    // -1, where integer division would give 0. One statement also means one snapshot for all the
    // parts.
    PgResult row = db.run(R"sql(
        WITH mine AS (
            SELECT b.user_id, s.username, s.votes_ratio, s.score, s.party_data, b.score_id,
                   b.score AS best,
                   floor(LEAST(GREATEST(b.score, -4503599627370496), 4503599627370496))::bigint
                       AS fine
            FROM leaderboard_best b JOIN scores s ON s.id = b.score_id
            WHERE b.board = $1 AND b.period = $2 AND b.user_id = $3
        ), bounds AS (
            SELECT mine.*, floor(fine::numeric / $4::bigint)::bigint AS coarse,
                   CASE WHEN fine >= 4503599627370496 THEN 'Infinity'::float8
                        ELSE (fine + 1)::float8 END AS high
            FROM mine
        )
        SELECT user_id, username, votes_ratio, score, party_data,
          1 + (SELECT COALESCE(SUM(players), 0) FROM leaderboard_counts
               WHERE board = $1 AND period = $2 AND span = $4::bigint AND bucket > bounds.coarse)
            + (SELECT COALESCE(SUM(players), 0) FROM leaderboard_counts
               WHERE board = $1 AND period = $2 AND span = 1 AND bucket > bounds.fine
                 AND bucket < (bounds.coarse + 1) * $4::bigint)
            + (SELECT COUNT(*) FROM leaderboard_best
               WHERE board = $1 AND period = $2 AND score > bounds.best AND score < bounds.high)
            + (SELECT COUNT(*) FROM leaderboard_best
               WHERE board = $1 AND period = $2 AND score = bounds.best
                 AND score_id < bounds.score_id)
        FROM bounds)sql",
                          PgParams().add(window.board).add(window.period).add(userId).add(kCoarseSpan));
    // No best in this window leaves `mine` and `bounds` empty, so there is no row and no rank.
    if (row.rows() == 0) return std::nullopt;
    return readEntry(row, 0, row.integer(0, 5));
}

}  // namespace vorn::server
