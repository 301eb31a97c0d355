/*
 * Gives a test its own store and reads it back as text. For PostgreSQL the constructor finds or
 * starts a cluster, creates a uniquely named database through an admin connection and keeps that
 * database's connection string; the destructor drops it again. For SQLite only a path is kept,
 * inside the directory the caller passed. The server under test and the reading methods reach the
 * same store through that path or connection string, and each read opens its own connection or
 * file streams.
 */
#include "test_database.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "server/postgres_connection.h"
#include "server/postgres_storage.h"
#include "server/sqlite_connection.h"
#include "server/sqlite_storage.h"

namespace vorn::server::testing {

namespace fs = std::filesystem;

// GoogleTest puts this into the test's name, which allows no spaces or punctuation.
std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
    return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Backend.
void PrintTo(Backend backend, std::ostream* out) {
    *out << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}

PostgresCluster::PostgresCluster(fs::path stateFile) : stateFile_(std::move(stateFile)) {
    // Blocks until the script ends, so the state file can be read right after it.
    script("start");
    std::ifstream in(stateFile_);
    std::getline(in, conninfo_);
    // A missing file and a blank first line both leave the string empty, so this check covers
    // both.
    if (conninfo_.empty()) throw std::runtime_error("the test cluster did not start");
}

// A destructor must not let an exception out, since that would end the test program, so a failed
// stop is swallowed.
PostgresCluster::~PostgresCluster() {
    try {
        script("stop");
    } catch (const std::exception&) {
    }
}

// The database name goes last, which withDatabase relies on when it swaps it.
std::string PostgresCluster::conninfo(const std::string& database) const {
    return conninfo_ + " dbname=" + database;
}

void PostgresCluster::pause() { script("pause"); }
void PostgresCluster::resume() { script("resume"); }

void PostgresCluster::script(const std::string& command) const {
    // Our own paths only: the source folder and a state file we named.
    std::string line = std::string("'") + VORN_SOURCE_DIR + "/tests/server/pg_cluster.sh' " +
                       command + " '" + stateFile_.string() + "'";
    if (std::system(line.c_str()) != 0)
        throw std::runtime_error("pg_cluster.sh " + command + " failed");
}

// Falls back to a cluster of its own when the variable is unset or its file is unreadable or
// starts with an empty line.
std::string sharedClusterConninfo() {
    if (const char* file = std::getenv("VORN_TEST_PG_FILE")) {
        std::ifstream in(file);
        std::string conninfo;
        if (std::getline(in, conninfo) && !conninfo.empty()) return conninfo + " dbname=postgres";
    }
    // Started by the first call that gets here and stopped at program exit; later calls reuse it.
    // The process id keeps test programs running side by side from sharing a state file.
    static PostgresCluster own(fs::temp_directory_path() /
                               ("vorn-test-pg-" + std::to_string(getpid()) + ".state"));
    return own.conninfo();
}

namespace {

// The counter separates calls within a process, the process id separates running processes, and
// the random part helps when an id is reused on the same cluster. A result such as
// vorn_test_4711_0_83120 needs no quoting in SQL.
std::string uniqueDatabaseName() {
    static std::atomic<int> counter{0};
    std::random_device random;
    return "vorn_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++) + "_" +
           std::to_string(random() % 1000000);
}

// The connection string for another database of the same cluster.
std::string withDatabase(const std::string& admin, const std::string& database) {
    // Cuts at the last " dbname=": "port=5433 dbname=postgres" with vorn_test_1_0_5 becomes
    // "port=5433 dbname=vorn_test_1_0_5".
    return admin.substr(0, admin.rfind(" dbname=")) + " dbname=" + database;
}

}  // namespace

TestDatabase::TestDatabase(Backend backend, const fs::path& dir)
    : backend_(backend), sqlitePath_(dir / "server.db") {
    if (backend_ == Backend::Sqlite) return;
    adminConninfo_ = sharedClusterConninfo();
    name_ = uniqueDatabaseName();
    // A database is created from a connection to another one, here the maintenance database.
    PgConnection admin(adminConninfo_);
    // The name is ours (process id and counters), never outside input.
    admin.execScript("CREATE DATABASE " + name_);
    conninfo_ = withDatabase(adminConninfo_, name_);
}

TestDatabase::~TestDatabase() {
    if (backend_ != Backend::Postgres) return;
    try {
        PgConnection admin(adminConninfo_);
        // FORCE ends sessions still open on the database, which would otherwise make the drop
        // fail.
        admin.execScript("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
    } catch (const std::exception&) {
        // The cluster goes with the fixture anyway.
    }
}

std::vector<std::string> TestDatabase::serverArgs() const {
    if (backend_ == Backend::Sqlite) return {};
    return {"--postgres", conninfo_};
}

// The pool size matters to PostgreSQL only; SQLite ignores it.
std::unique_ptr<Storage> TestDatabase::open(int poolSize) const {
    if (backend_ == Backend::Sqlite) return std::make_unique<SqliteStorage>(sqlitePath_.string());
    return std::make_unique<PostgresStorage>(conninfo_, poolSize);
}

std::string TestDatabase::storedState() const {
    std::string state;
    if (backend_ == Backend::Sqlite) {
        SqliteConnection db(sqlitePath_.string());
        // Joining with NULL gives NULL, which the aggregate would skip, so ifnull keeps such users
        // visible: user 7 with neither value reads "7:-:-".
        const char* queries[] = {
            "SELECT group_concat(id || ':' || ifnull(game_user_id, '-') || ':' || "
            "ifnull(permanent, '-'), '|') FROM users",
            "SELECT group_concat(id || ':' || user_id || ':' || score, '|') FROM scores",
            "SELECT group_concat(id || ':' || game_data, '|') FROM invitations",
            "SELECT group_concat(player_id || ':' || name || ':' || value, '|') FROM cloud_variables",
            "SELECT group_concat(leaderboard || ':' || player_id || ':' || score, '|') "
            "FROM games_scores",
            "SELECT group_concat(board || ':' || period || ':' || user_id || ':' || score_id, '|') "
            "FROM leaderboard_best",
            "SELECT group_concat(user_id || ':' || device_id || ':' || secret_hash, '|') "
            "FROM user_secrets",
        };
        for (const char* sql : queries) {
            auto statement = db.prepare(sql);
            if (statement.step()) state += statement.text(0);
            state += "\n";
        }
        return state;
    }
    PgConnection db(conninfo_);
    // The same columns as above in PostgreSQL's dialect. The explicit order matters because an
    // update can move a row in the scan, which would change the text without a change in the data.
    const char* queries[] = {
        "SELECT string_agg(id || ':' || coalesce(game_user_id, '-') || ':' || "
        "coalesce(permanent, '-'), '|' ORDER BY id) FROM users",
        "SELECT string_agg(id || ':' || user_id || ':' || score, '|' ORDER BY id) FROM scores",
        "SELECT string_agg(id || ':' || game_data, '|' ORDER BY id) FROM invitations",
        "SELECT string_agg(player_id || ':' || name || ':' || value, '|' ORDER BY player_id, name) "
        "FROM cloud_variables",
        "SELECT string_agg(leaderboard || ':' || player_id || ':' || score, '|' "
        "ORDER BY leaderboard, player_id) FROM games_scores",
        "SELECT string_agg(board || ':' || period || ':' || user_id || ':' || score_id, '|' "
        "ORDER BY board, period, user_id) FROM leaderboard_best",
        "SELECT string_agg(user_id || ':' || device_id || ':' || secret_hash, '|' "
        "ORDER BY user_id, device_id) FROM user_secrets",
    };
    for (const char* sql : queries) {
        PgResult result = db.run(sql);
        // string_agg over no rows still returns one row, holding NULL, so the value is tested
        // before it is read.
        if (result.rows() > 0 && !result.isNull(0, 0)) state += result.text(0, 0);
        state += "\n";
    }
    return state;
}

}  // namespace vorn::server::testing

namespace vorn::server::testing {

std::string TestDatabase::everythingStored() const {
    std::string bytes;
    if (backend_ == Backend::Sqlite) {
        // In WAL mode committed data can sit in the -wal file before it reaches the main one. A
        // file that does not exist adds no bytes.
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::ifstream file(sqlitePath_.string() + suffix, std::ios::binary);
            bytes.append(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        return bytes;
    }
    PgConnection db(conninfo_);
    // Asking the catalogue covers tables that storedState's fixed list leaves out.
    PgResult tables = db.run("SELECT tablename FROM pg_tables WHERE schemaname = 'public'");
    for (int row = 0; row < tables.rows(); ++row) {
        // Table names come from the catalogue, quoted as identifiers.
        PgResult rows = db.run("SELECT string_agg(t::text, '|') FROM public.\"" +
                               tables.text(row, 0) + "\" t");
        // The cast above turns a whole row into text, every column included; an empty table gives
        // NULL and adds nothing.
        if (rows.rows() > 0 && !rows.isNull(0, 0)) bytes += rows.text(0, 0);
    }
    return bytes;
}

}  // namespace vorn::server::testing
