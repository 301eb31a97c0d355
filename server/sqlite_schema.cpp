/*
 * Upgrades a database file by running the steps its user_version shows as still to do, in array
 * order. A step's SQL, its optional fill function and the new version number are committed
 * together, so an interrupted upgrade resumes at the step that did not finish. A new file has
 * version 0 and goes through the whole list, which means that fresh and upgraded files get their
 * tables from the same SQL.
 */
#include "server/sqlite_schema.h"

#include <array>
#include <stdexcept>
#include <string>

#include "server/sqlite_connection.h"
#include "server/sqlite_leaderboard.h"

namespace vorn::server {

namespace {

// Fills the leaderboard rows of a file from before them, through the same path as a new score.
void replayScores(SqliteConnection& db) {
    // Passing created_at as the time puts an old score into the windows of the day it was sent,
    // not of the upgrade. Going by id replays the scores in the order of insertion, so on a tie
    // the lower id stays the best, as it does for live scores. The loop writes only to the
    // leaderboard tables, so the rows it is reading do not change under it.
    auto scores = db.prepare("SELECT id, user_id, score, created_at FROM scores ORDER BY id");
    while (scores.step())
        recordSqliteBest(db, scores.integer(1), scores.integer(0), scores.real(2),
                         scores.integer(3));
}

// One upgrade step. The SQL may hold several statements because it goes through execScript; fill
// stays null when the step has no existing rows to convert in C++.
struct Step {
    const char* sql;
    void (*fill)(SqliteConnection&) = nullptr;  // runs after the SQL, in the same transaction
};

// Step N brings the schema from version N to N + 1. Never edit a step once released; add one.
const std::array<Step, 4> kSteps = {{
    {R"sql(
    CREATE TABLE users (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        game_user_id TEXT,
        username TEXT NOT NULL DEFAULT '',
        platform INTEGER NOT NULL DEFAULT 0,
        app_version INTEGER NOT NULL DEFAULT 0,
        play_time INTEGER NOT NULL DEFAULT 0,
        test_mode INTEGER NOT NULL DEFAULT 0,
        permanent TEXT,
        permanent_app_version INTEGER,
        permanent_saved_at INTEGER,
        created_at INTEGER NOT NULL,
        last_login_at INTEGER NOT NULL
    );
    CREATE UNIQUE INDEX users_game_user ON users(game_user_id) WHERE game_user_id IS NOT NULL;
    CREATE TABLE devices (
        device_id TEXT PRIMARY KEY,
        user_id INTEGER NOT NULL REFERENCES users(id),
        since INTEGER NOT NULL
    );
    CREATE TABLE scores (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        user_id INTEGER NOT NULL REFERENCES users(id),
        username TEXT NOT NULL,
        votes_ratio REAL NOT NULL,
        score REAL NOT NULL,
        party_data TEXT NOT NULL,
        app_version INTEGER NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE INDEX scores_created ON scores(created_at);
    CREATE INDEX scores_user ON scores(user_id, score);
    CREATE TABLE invitations (
        id INTEGER PRIMARY KEY AUTOINCREMENT,
        user_id INTEGER NOT NULL REFERENCES users(id),
        game_data TEXT NOT NULL,
        created_at INTEGER NOT NULL
    );
    CREATE TABLE cloud_variables (
        player_id TEXT NOT NULL,
        name TEXT NOT NULL,
        value TEXT NOT NULL,
        updated_at INTEGER NOT NULL,
        PRIMARY KEY (player_id, name)
    );
    )sql"},
    {R"sql(
    CREATE TABLE games_scores (
        leaderboard TEXT NOT NULL,
        player_id TEXT NOT NULL,
        display_name TEXT NOT NULL,
        score INTEGER NOT NULL,
        reached_at INTEGER NOT NULL,
        PRIMARY KEY (leaderboard, player_id)
    );
    CREATE INDEX games_scores_rank ON games_scores(leaderboard, score DESC, reached_at);
    )sql"},
    {R"sql(
    CREATE TABLE user_secrets (
        user_id INTEGER NOT NULL REFERENCES users(id),
        device_id TEXT NOT NULL,
        secret_hash TEXT NOT NULL,
        issued_at INTEGER NOT NULL,
        PRIMARY KEY (user_id, device_id)
    );
    )sql"},
    // Each user's best per leaderboard window and the players per score bucket, so that a rank
    // is a few index reads instead of a count of everyone above (server/leaderboard_ranks.h).
    {R"sql(
    CREATE TABLE leaderboard_best (
        board INTEGER NOT NULL,
        period INTEGER NOT NULL,
        user_id INTEGER NOT NULL REFERENCES users(id),
        score_id INTEGER NOT NULL REFERENCES scores(id),
        score REAL NOT NULL,
        PRIMARY KEY (board, period, user_id)
    ) WITHOUT ROWID;
    CREATE INDEX leaderboard_best_rank ON leaderboard_best(board, period, score DESC, score_id);
    CREATE TABLE leaderboard_counts (
        board INTEGER NOT NULL,
        period INTEGER NOT NULL,
        span INTEGER NOT NULL,
        bucket INTEGER NOT NULL,
        players INTEGER NOT NULL,
        PRIMARY KEY (board, period, span, bucket)
    ) WITHOUT ROWID;
    )sql", replayScores},
}};

// A file that no step has touched reports 0, the index of the first step.
int currentVersion(SqliteConnection& connection) {
    auto statement = connection.prepare("PRAGMA user_version");
    return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

}  // namespace

// Follows the array's length, so appending a step raises the version without another edit.
int sqliteSchemaVersion() { return static_cast<int>(kSteps.size()); }

// A file at version 2 runs kSteps[2] and is committed as 3, runs kSteps[3] with its replay and is
// committed as 4, and the next pass returns.
void migrateSqliteSchema(SqliteConnection& connection) {
    for (;;) {
        // The write lock is taken before the version is read. A second process starting on the
        // same file waits here and then sees the raised version, instead of running the same step
        // twice.
        SqliteTransaction transaction(connection);
        int version = currentVersion(connection);
        if (version > sqliteSchemaVersion())
            throw std::runtime_error("database schema version " + std::to_string(version) +
                                     " is newer than this server's " +
                                     std::to_string(sqliteSchemaVersion()));
        // Nothing has been written in this pass, so the rollback on leaving undoes nothing.
        if (version == sqliteSchemaVersion()) return;
        const Step& step = kSteps[static_cast<std::size_t>(version)];
        connection.execScript(step.sql);
        // Runs before the version is raised: if it throws, the tables just created are rolled back
        // with it and the step is tried again at the next start.
        if (step.fill) step.fill(connection);
        // PRAGMA takes no bound values; the number is ours, not outside input.
        connection.execScript("PRAGMA user_version = " + std::to_string(version + 1));
        transaction.commit();
    }
}

}  // namespace vorn::server
