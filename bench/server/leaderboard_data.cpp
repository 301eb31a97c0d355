// Fills a store with a leaderboard of N players (one score each, all in the current week, so
// every window holds all of them), writes leaderboard.php bodies for random players of it (and
// a checkServer.php body, the floor without the store), and
// with --compare times the own-rank query three ways inside this process: the stores' bucket
// counts, a plain count of the players above, and the window query the stores used before.
//   vorn-server-bench-leaderboard (--db FILE | --postgres CONN) --players N OUT_DIR [--compare K]
#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "base/encryption.h"
#include "server/leaderboard_ranks.h"
#include "server/postgres_connection.h"
#include "server/postgres_storage.h"
#include "server/sqlite_connection.h"
#include "server/sqlite_storage.h"

namespace {

using namespace vorn::server;

// A player of the filled leaderboard. `id` runs from 1 without gaps and doubles as the id of the
// player's one score, so both fill functions write it as user id and as score id.
struct Player {
    std::int64_t id;
    double score;
    std::int64_t at;
};

// Exactly one of `sqlitePath` and `postgres` is set once main() has checked the arguments; later
// code picks the store by testing whether `postgres` is empty. `compare` is the base number of
// timed calls, and 0 skips the timings.
struct Options {
    std::string sqlitePath;
    std::string postgres;
    std::int64_t players = 1000000;
    std::filesystem::path out;
    int compare = 0;
};

const char* kPartyData = R"({"party":"BYP","partyLong":"Bereket Yolu","leader":"Ayla","custom":false})";

std::vector<Player> makePlayers(std::int64_t count, std::int64_t now) {
    // The fixed seed repeats the same scores from run to run with the same build, while the times
    // still move with `now`.
    std::mt19937_64 random(2026);
    std::normal_distribution<double> spread(6000, 2500);
    const std::int64_t weekStart = leaderboardWindowStart(LeaderboardType::ThisWeek, now);
    std::vector<Player> players;
    players.reserve(static_cast<std::size_t>(count));
    for (std::int64_t id = 1; id <= count; ++id) {
        // Draws below zero are raised to 0 and the rest become whole numbers: 7312.4 gives 7312
        // and -150 gives 0. Whole scores make ties common in a large board, so the tie-break by
        // score id gets real work.
        double score = std::round(std::max(0.0, spread(random)));
        if (random() % 50 == 0) score = -score;  // desktop builds send negative scores
        // The `+ 1` lets `now` itself be drawn and keeps the divisor from being 0 when the week
        // starts at this very second.
        std::int64_t at = weekStart + static_cast<std::int64_t>(random() % std::uint64_t(now - weekStart + 1));
        players.push_back({id, score, at});
    }
    return players;
}

// The count rows of every window, as the stores keep them.
std::map<std::tuple<int, std::int64_t, int, std::int64_t>, std::int64_t> bucketCounts(
    const std::vector<Player>& players) {
    // Keyed by board, period, span and bucket, in the order of the columns of leaderboard_counts.
    // Summing here means one insert per bucket instead of several per player.
    std::map<std::tuple<int, std::int64_t, int, std::int64_t>, std::int64_t> counts;
    std::vector<BucketChange> changes;
    for (const Player& p : players) {
        // The calls for one player's windows add to the same list, so it must be emptied before
        // the next player or the earlier changes would be counted again.
        changes.clear();
        for (const LeaderboardWindow& window : leaderboardWindowsAt(p.at))
            addBucketChanges(window, std::nullopt, p.score, changes);
        for (const BucketChange& c : changes)
            counts[{c.window.board, c.window.period, c.span, c.bucket}] += c.change;
    }
    return counts;
}

// Loads the players through a raw connection. The SqliteStorage in the inner scope is built for
// what its constructor does to the file, since nothing else here creates tables, and it is gone
// before the second connection opens. Ids start at 1 and nothing is deleted first, so this expects
// a store without players.
void fillSqlite(const std::string& path, const std::vector<Player>& players) {
    { SqliteStorage schema(path); }
    SqliteConnection db(path);
    // One transaction spans all the rows; otherwise SQLite would commit each INSERT by itself,
    // which is far slower at this size.
    SqliteTransaction transaction(db);
    for (const Player& p : players) {
        auto user = db.prepare(
            "INSERT INTO users (id, username, created_at, last_login_at) VALUES (?1, ?2, ?3, ?3)");
        user.bind(1, p.id).bind(2, "player " + std::to_string(p.id)).bind(3, p.at).run();
        // ?1 fills both id and user_id. That equality is what lets the leaderboard_best insert
        // below use ?3 for user_id and score_id alike.
        auto score = db.prepare(
            "INSERT INTO scores (id, user_id, username, votes_ratio, score, party_data, "
            "app_version, created_at) VALUES (?1, ?1, ?2, ?3, ?4, ?5, 10500, ?6)");
        score.bind(1, p.id)
            .bind(2, "player " + std::to_string(p.id))
            .bind(3, p.score / 200)
            .bind(4, p.score)
            .bind(5, std::string(kPartyData))
            .bind(6, p.at)
            .run();
        // With a single score per player, that score is the best one in each window it falls in,
        // so no comparison is needed.
        for (const LeaderboardWindow& w : leaderboardWindowsAt(p.at)) {
            auto best = db.prepare(
                "INSERT INTO leaderboard_best (board, period, user_id, score_id, score) "
                "VALUES (?1, ?2, ?3, ?3, ?4)");
            best.bind(1, static_cast<std::int64_t>(w.board)).bind(2, w.period).bind(3, p.id).bind(4, p.score).run();
        }
    }
    // Inside the loop `players` is the count of one bucket and hides the parameter. The call to
    // bucketCounts() still sees the full list, because the range is evaluated before the new name
    // exists.
    for (const auto& [key, players] : bucketCounts(players)) {
        auto count = db.prepare(
            "INSERT INTO leaderboard_counts (board, period, span, bucket, players) "
            "VALUES (?1, ?2, ?3, ?4, ?5)");
        count.bind(1, static_cast<std::int64_t>(std::get<0>(key)))
            .bind(2, std::get<1>(key))
            .bind(3, static_cast<std::int64_t>(std::get<2>(key)))
            .bind(4, std::get<3>(key))
            .bind(5, players)
            .run();
    }
    transaction.commit();
    // Gathers planner statistics on the loaded rows, so that later queries are planned for the
    // real table sizes.
    db.execScript("ANALYZE");
}

// Builds the same rows as fillSqlite(), but as text held in memory, and sends them with one COPY
// per table. Memory use therefore grows with the number of players, on top of the player list
// itself.
void fillPostgres(const std::string& conninfo, const std::vector<Player>& players) {
    { PostgresStorage schema(conninfo, 1); }
    PgConnection db(conninfo);
    // std::to_string writes a double with six decimals: a score of 7313 becomes "7313.000000" and
    // its ratio 36.565 becomes "36.565000". Scores are whole and ratios are multiples of 0.005, so
    // nothing is rounded off.
    auto text = [](auto v) { return std::optional<std::string>(std::to_string(v)); };
    std::vector<PgConnection::Row> users, scores, best, counts;
    for (const Player& p : players) {
        users.push_back({text(p.id), "player " + std::to_string(p.id), text(p.at), text(p.at)});
        scores.push_back({text(p.id), text(p.id), "player " + std::to_string(p.id),
                          text(p.score / 200), text(p.score), std::string(kPartyData), "10500",
                          text(p.at)});
        for (const LeaderboardWindow& w : leaderboardWindowsAt(p.at))
            best.push_back({text(w.board), text(w.period), text(p.id), text(p.id), text(p.score)});
    }
    for (const auto& [key, n] : bucketCounts(players))
        counts.push_back({text(std::get<0>(key)), text(std::get<1>(key)), text(std::get<2>(key)),
                          text(std::get<3>(key)), text(n)});
    // Users go in before the scores that carry their ids, and scores before the best rows that
    // point to them, so a foreign key checked during the load would find its row.
    db.copyIn("COPY users (id, username, created_at, last_login_at) FROM STDIN", users);
    db.copyIn("COPY scores (id, user_id, username, votes_ratio, score, party_data, app_version, "
              "created_at) FROM STDIN", scores);
    db.copyIn("COPY leaderboard_best (board, period, user_id, score_id, score) FROM STDIN", best);
    db.copyIn("COPY leaderboard_counts (board, period, span, bucket, players) FROM STDIN", counts);
    // COPY with explicit ids does not advance the sequences. Setting them to the highest id makes
    // the next generated id N + 1, for example 1000001 after a million players, instead of one
    // already taken.
    db.execScript(
        "SELECT setval(pg_get_serial_sequence('users', 'id'), (SELECT max(id) FROM users)); "
        "SELECT setval(pg_get_serial_sequence('scores', 'id'), (SELECT max(id) FROM scores))");
    // Sent by itself because VACUUM cannot run inside a transaction block, and PostgreSQL treats
    // several statements in one query string as one transaction. Besides the statistics, it marks
    // pages as all-visible, which index-only scans depend on.
    db.execScript("VACUUM ANALYZE");
}

// Encrypts first and percent-encodes second: a bare `+` in a form value would be read as a space
// and a `&` would end the field. Line breaks are encoded too, so a body always fits on one line.
std::string formBody(const nlohmann::ordered_json& request) {
    return "data=" + httplib::detail::encode_query_param(vorn::Encryption::Encrypt(request.dump()));
}

// leaderboard.bodies: own-rank requests of random players in the three windows; and
// checkServer.bodies: the request that touches no store, the floor of the transport and cipher.
void writeBodies(const std::filesystem::path& dir, std::int64_t players) {
    std::ofstream(dir / "checkServer.bodies", std::ios::binary) << formBody({{"userIdDB", 1}}) << "\n";
    std::mt19937_64 random(7);
    std::ofstream out(dir / "leaderboard.bodies", std::ios::binary);
    // The type cycles 0, 1, 2, which gives 1000 requests for each window, interleaved.
    for (int i = 0; i < 3000; ++i) {
        nlohmann::ordered_json request = {
            {"userIdDB", static_cast<std::int64_t>(random() % std::uint64_t(players)) + 1},
            {"type", i % 3}};
        out << formBody(request) << "\n";
    }
}

// p50 and p99 in milliseconds of `samples` calls of `query` on random players.
void timeQuery(const char* name, int samples, std::int64_t players,
               const std::function<void(std::int64_t)>& query) {
    // Every timed query restarts from this seed and so meets the same players in the same order;
    // one with fewer samples gets the first part of that sequence.
    std::mt19937_64 random(11);
    std::vector<double> ms;
    for (int i = 0; i < samples; ++i) {
        std::int64_t user = static_cast<std::int64_t>(random() % std::uint64_t(players)) + 1;
        auto start = std::chrono::steady_clock::now();
        query(user);
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(ms.begin(), ms.end());
    // Takes the sorted value at index q * size: with 1000 samples p50 is index 500 and p99 index
    // 990. With 3 samples p99 is index 2, the maximum.
    auto at = [&](double q) { return ms[std::min(ms.size() - 1, std::size_t(q * double(ms.size())))]; };
    std::printf("RANK %-24s samples=%d p50_ms=%.3f p99_ms=%.3f max_ms=%.3f\n", name, samples, at(0.5),
                at(0.99), ms.back());
}

// The plain count of the players above, on the same rows, and the earlier query over scores.
const char* kPlainCount =
    "SELECT (SELECT COUNT(*) FROM leaderboard_best WHERE board = 0 AND period = 0 AND score > {s}) "
    "+ (SELECT COUNT(*) FROM leaderboard_best WHERE board = 0 AND period = 0 AND score = {s} "
    "AND score_id < {id})";
// Picks each player's best score, numbers all those bests, and only then keeps the one row asked
// for, so its cost follows the whole table. It yields a rank from 1, whereas the plain count gives
// the number of players ahead: the leader is 1 here and 0 there. Ties go to the lower score id in
// both.
const char* kWindowQuery = R"sql(
    WITH best AS (
        SELECT id, user_id, score,
               ROW_NUMBER() OVER (PARTITION BY user_id ORDER BY score DESC, id ASC) AS nth
        FROM scores WHERE created_at >= 0
    ), ranked AS (
        SELECT ROW_NUMBER() OVER (ORDER BY score DESC, id ASC) AS rank, user_id FROM best WHERE nth = 1
    ) SELECT rank FROM ranked WHERE user_id = {user})sql";

// Turns the named marks into the numbered parameters of the chosen database. A mark used twice,
// like {s}, gets the same number and is bound once. {s} and {user} can share number 1 because they
// belong to different queries.
std::string placeholders(std::string sql, bool postgres) {
    auto swap = [&](const std::string& from, const std::string& to) {
        for (std::size_t at; (at = sql.find(from)) != std::string::npos;) sql.replace(at, from.size(), to);
    };
    swap("{s}", postgres ? "$1" : "?1");
    swap("{id}", postgres ? "$2" : "?2");
    swap("{user}", postgres ? "$1" : "?1");
    return sql;
}

// Times the queries and drops their results. The bucket counts and the top 100 run for all three
// windows; the two older ways run once each, since their SQL fixes board and period to 0 or reads
// all scores.
void compare(const Options& options, Storage& store, std::int64_t now) {
    const bool pg = !options.postgres.empty();
    const char* names[] = {"all time", "month", "week"};
    for (int type = 0; type < 3; ++type) {
        auto window = static_cast<LeaderboardType>(type);
        timeQuery((std::string("bucket counts, ") + names[type]).c_str(), options.compare,
                  options.players, [&](std::int64_t user) { store.rankOf(user, window, now); });
        timeQuery((std::string("best 100, ") + names[type]).c_str(), options.compare / 4,
                  options.players, [&](std::int64_t) { store.topScores(window, now, 100); });
    }
    std::string plain = placeholders(kPlainCount, pg);
    std::string window = placeholders(kWindowQuery, pg);
    // Few samples, as each call ranks the whole table. With --compare 1000 the sample counts are
    // 1000 for bucket counts, 250 for best 100, 100 for plain count and 5 here; the floor is 3.
    const int slow = std::max(3, options.compare / 200);
    if (pg) {
        PgConnection db(options.postgres);
        timeQuery("plain count", options.compare / 10, options.players, [&](std::int64_t user) {
            // Looking up the player's own score is part of the timed call, because rankOf() also
            // starts from nothing but the user id.
            PgResult mine = db.run("SELECT score, score_id FROM leaderboard_best WHERE board = 0 "
                                   "AND period = 0 AND user_id = $1", PgParams().add(user));
            db.run(plain, PgParams().add(mine.real(0, 0)).add(mine.integer(0, 1)));
        });
        timeQuery("window over scores", slow, options.players,
                  [&](std::int64_t user) { db.run(window, PgParams().add(user)); });
        return;
    }
    SqliteConnection db(options.sqlitePath);
    timeQuery("plain count", options.compare / 10, options.players, [&](std::int64_t user) {
        auto mine = db.prepare("SELECT score, score_id FROM leaderboard_best WHERE board = 0 "
                               "AND period = 0 AND user_id = ?1");
        mine.bind(1, user);
        // The columns can be read only after a step has reached the row.
        mine.step();
        auto count = db.prepare(plain);
        count.bind(1, mine.real(0)).bind(2, mine.integer(1));
        count.step();
    });
    timeQuery("window over scores", slow, options.players, [&](std::int64_t user) {
        auto ranked = db.prepare(window);
        ranked.bind(1, user);
        // A single step is enough: the filter on `nth = 1` leaves one row per player.
        ranked.step();
    });
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    std::vector<std::string> args(argv + 1, argv + argc);
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Moves `i` onto the option's value, so the loop does not read that value as an argument
        // of its own. At the end of the list it returns an empty string.
        auto value = [&] { return i + 1 < args.size() ? args[++i] : std::string(); };
        if (args[i] == "--db") options.sqlitePath = value();
        else if (args[i] == "--postgres") options.postgres = value();
        else if (args[i] == "--players") options.players = std::stoll(value());
        else if (args[i] == "--compare") options.compare = std::stoi(value());
        else options.out = args[i];
    }
    // The two empty() results are equal when both stores were named or neither was; either way
    // there is no single store to fill.
    if (options.out.empty() || options.sqlitePath.empty() == options.postgres.empty() ||
        options.players < 1) {
        std::cerr << "usage: vorn-server-bench-leaderboard (--db FILE | --postgres CONN) "
                     "--players N OUT_DIR [--compare K]\n";
        return 1;
    }
    try {
        // Read once and passed on, so the scores are placed and the windows queried against the
        // same moment even if the fill takes long.
        const std::int64_t now = std::time(nullptr);
        auto started = std::chrono::steady_clock::now();
        auto players = makePlayers(options.players, now);
        if (options.postgres.empty()) fillSqlite(options.sqlitePath, players);
        else fillPostgres(options.postgres, players);
        std::printf("FILLED players=%lld seconds=%.1f\n", static_cast<long long>(options.players),
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
        std::filesystem::create_directories(options.out);
        writeBodies(options.out, options.players);
        if (options.compare > 0) {
            // Opened after the fill, so rankOf() works on the counts that bucketCounts() computed.
            std::unique_ptr<Storage> store;
            if (options.postgres.empty()) store = std::make_unique<SqliteStorage>(options.sqlitePath);
            else store = std::make_unique<PostgresStorage>(options.postgres, 1);
            compare(options, *store, now);
        }
    } catch (const std::exception& e) {
        std::cerr << "vorn-server-bench-leaderboard: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
