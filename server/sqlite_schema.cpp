#include "server/sqlite_schema.h"

#include <array>
#include <stdexcept>
#include <string>

#include "server/sqlite_connection.h"

namespace vorn::server {

namespace {

// Step N brings the schema from version N to N + 1. Never edit a step once released; add one.
constexpr std::array<const char*, 3> kSteps = {
    R"sql(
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
    )sql",
    R"sql(
    CREATE TABLE games_scores (
        leaderboard TEXT NOT NULL,
        player_id TEXT NOT NULL,
        display_name TEXT NOT NULL,
        score INTEGER NOT NULL,
        reached_at INTEGER NOT NULL,
        PRIMARY KEY (leaderboard, player_id)
    );
    CREATE INDEX games_scores_rank ON games_scores(leaderboard, score DESC, reached_at);
    )sql",
    R"sql(
    CREATE TABLE user_secrets (
        user_id INTEGER NOT NULL REFERENCES users(id),
        device_id TEXT NOT NULL,
        secret_hash TEXT NOT NULL,
        issued_at INTEGER NOT NULL,
        PRIMARY KEY (user_id, device_id)
    );
    )sql",
};

int currentVersion(SqliteConnection& connection) {
    auto statement = connection.prepare("PRAGMA user_version");
    return statement.step() ? static_cast<int>(statement.integer(0)) : 0;
}

}  // namespace

int sqliteSchemaVersion() { return static_cast<int>(kSteps.size()); }

void migrateSqliteSchema(SqliteConnection& connection) {
    for (;;) {
        SqliteTransaction transaction(connection);
        int version = currentVersion(connection);
        if (version > sqliteSchemaVersion())
            throw std::runtime_error("database schema version " + std::to_string(version) +
                                     " is newer than this server's " +
                                     std::to_string(sqliteSchemaVersion()));
        if (version == sqliteSchemaVersion()) return;
        connection.execScript(kSteps[static_cast<std::size_t>(version)]);
        // PRAGMA takes no bound values; the number is ours, not outside input.
        connection.execScript("PRAGMA user_version = " + std::to_string(version + 1));
        transaction.commit();
    }
}

}  // namespace vorn::server
