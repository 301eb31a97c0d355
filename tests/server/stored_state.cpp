/*
 * Dumps six tables of a SQLite database into one string, a line per table, with SQL joining the
 * rows so that a test can compare two moments with a plain string comparison.
 */
#include "stored_state.h"

#include "server/sqlite_connection.h"

namespace vorn::server::testing {

std::string storedState(const std::filesystem::path& dbPath) {
    SqliteConnection db(dbPath.string());
    std::string state;
    const char* queries[] = {
        "SELECT group_concat(id || ':' || ifnull(game_user_id, '-') || ':' || "
        "ifnull(permanent, '-'), '|') FROM users",
        "SELECT group_concat(id || ':' || user_id || ':' || score, '|') FROM scores",
        "SELECT group_concat(id || ':' || game_data, '|') FROM invitations",
        "SELECT group_concat(player_id || ':' || name || ':' || value, '|') FROM cloud_variables",
        "SELECT group_concat(leaderboard || ':' || player_id || ':' || score, '|') FROM games_scores",
        "SELECT group_concat(user_id || ':' || device_id || ':' || secret_hash, '|') FROM user_secrets",
    };
    for (const char* sql : queries) {
        auto statement = db.prepare(sql);
        // An aggregate without GROUP BY returns one row even for an empty table.
        if (statement.step()) state += statement.text(0);
        // Added unconditionally, so an empty table still takes up its line.
        state += "\n";
    }
    return state;
}

}  // namespace vorn::server::testing
