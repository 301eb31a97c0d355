/*
 * Copies a server database from SQLite into PostgreSQL and compares the two row by row. Both jobs
 * are driven by one list of tables, from which the SELECT and COPY statements are built.
 * SqliteRows and PostgresRows deliver rows in the same key order with values as text in one common
 * form, so compareStores can walk them side by side. The copy runs in a single transaction, so a
 * failure part way leaves none of its rows behind; the comparison reads each table in a
 * transaction of its own.
 */
#include "tools/store_move.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "server/postgres_connection.h"
#include "server/sqlite_connection.h"

namespace vorn::tools {

using server::PgConnection;
using server::PgParams;
using server::PgResult;
using server::PgTransaction;
using server::SqliteConnection;
using server::SqliteStatement;

namespace {

// Picks the typed getter that reads a column and the way its keys compare; after reading, each
// value is text.
enum class Kind { Integer, Real, Text };

struct Column {
    const char* name;
    Kind kind;
};

struct Table {
    const char* name;
    std::vector<Column> columns;
    std::vector<const char*> key;  // the primary key, for the order both sides are read in
    const char* identity;          // the column numbered by a sequence, or nullptr
};

// Parents before children, so every reference finds its row.
const std::vector<Table>& tables() {
    using K = Kind;
    // These lists decide what is moved and checked: a column or table not named here is neither
    // copied nor compared. Column order matters only within this list, since both statements name
    // their columns.
    static const std::vector<Table> all = {
        {"users",
         {{"id", K::Integer}, {"game_user_id", K::Text}, {"username", K::Text},
          {"platform", K::Integer}, {"app_version", K::Integer}, {"play_time", K::Integer},
          {"test_mode", K::Integer}, {"permanent", K::Text}, {"permanent_app_version", K::Integer},
          {"permanent_saved_at", K::Integer}, {"created_at", K::Integer},
          {"last_login_at", K::Integer}},
         {"id"},
         "id"},
        {"devices", {{"device_id", K::Text}, {"user_id", K::Integer}, {"since", K::Integer}},
         {"device_id"},
         nullptr},
        {"user_secrets",
         {{"user_id", K::Integer}, {"device_id", K::Text}, {"secret_hash", K::Text},
          {"issued_at", K::Integer}},
         {"user_id", "device_id"},
         nullptr},
        {"scores",
         {{"id", K::Integer}, {"user_id", K::Integer}, {"username", K::Text},
          {"votes_ratio", K::Real}, {"score", K::Real}, {"party_data", K::Text},
          {"app_version", K::Integer}, {"created_at", K::Integer}},
         {"id"},
         "id"},
        {"invitations",
         {{"id", K::Integer}, {"user_id", K::Integer}, {"game_data", K::Text},
          {"created_at", K::Integer}},
         {"id"},
         "id"},
        {"cloud_variables",
         {{"player_id", K::Text}, {"name", K::Text}, {"value", K::Text}, {"updated_at", K::Integer}},
         {"player_id", "name"},
         nullptr},
        {"games_scores",
         {{"leaderboard", K::Text}, {"player_id", K::Text}, {"display_name", K::Text},
          {"score", K::Integer}, {"reached_at", K::Integer}},
         {"leaderboard", "player_id"},
         nullptr},
        {"leaderboard_best",
         {{"board", K::Integer}, {"period", K::Integer}, {"user_id", K::Integer},
          {"score_id", K::Integer}, {"score", K::Real}},
         {"board", "period", "user_id"},
         nullptr},
        {"leaderboard_counts",
         {{"board", K::Integer}, {"period", K::Integer}, {"span", K::Integer},
          {"bucket", K::Integer}, {"players", K::Integer}},
         {"board", "period", "span", "bucket"},
         nullptr},
    };
    return all;
}

using Value = std::optional<std::string>;  // nullopt: NULL
using Row = std::vector<Value>;

std::string realText(double value) {
    // Without a format to_chars writes the shortest digits that read back as the same double, so
    // equal doubles give equal text on both sides. That takes at most 24 characters, so 32 are
    // enough. No terminator is written, hence the string is built from the range.
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// The table's columns in key order. Text keys sort by their bytes on both sides.
std::string selectSql(const Table& table, bool postgres) {
    std::string sql = "SELECT ";
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        sql += std::string(i ? ", " : "") + table.columns[i].name;
    sql += std::string(" FROM ") + table.name + " ORDER BY ";
    for (std::size_t i = 0; i < table.key.size(); ++i) {
        sql += std::string(i ? ", " : "") + table.key[i];
        // Without the collation PostgreSQL sorts texts by the database's own rules, which may put
        // "a" before "B". Under "C" the bytes decide, so "B" (66) comes before "a" (97), the order
        // compareKeys expects.
        for (const Column& column : table.columns)
            if (postgres && column.kind == Kind::Text && std::string(column.name) == table.key[i])
                sql += " COLLATE \"C\"";
    }
    return sql;
}

// The rows of a SQLite table in key order, values as canonical text.
class SqliteRows {
public:
    // Keeps a reference to the table description, which must outlive the reader; those from
    // tables() are static and do.
    SqliteRows(SqliteConnection& db, const Table& table)
        : table_(table), statement_(db.prepare(selectSql(table, false))) {}

    // Overwrites the caller's row in place, so one Row serves a whole table. At the end it returns
    // false and leaves the last row's values standing.
    bool next(Row& row) {
        if (!statement_.step()) return false;
        row.resize(table_.columns.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            int c = static_cast<int>(i);
            // NULL becomes an empty optional, which keeps it apart from an empty text when rows
            // are compared.
            if (statement_.isNull(c)) row[i].reset();
            else if (table_.columns[i].kind == Kind::Integer) row[i] = std::to_string(statement_.integer(c));
            else if (table_.columns[i].kind == Kind::Real) row[i] = realText(statement_.real(c));
            else row[i] = statement_.text(c);
        }
        return true;
    }

private:
    const Table& table_;
    SqliteStatement statement_;
};

// The same from PostgreSQL, through a cursor a batch at a time, inside one transaction.
class PostgresRows {
public:
    // The transaction is opened in the initialiser list, before the cursor is declared, because
    // PostgreSQL keeps such a cursor only inside a transaction block. The cursor's name is fixed,
    // so a connection can carry one of these readers at a time.
    PostgresRows(PgConnection& db, const Table& table)
        : db_(db), table_(table), transaction_(db) {
        // Trusted text: our own table and column names.
        db_.execScript("DECLARE vorn_rows NO SCROLL CURSOR FOR " + selectSql(table, true));
    }

    bool next(Row& row) {
        // True on the first call, when there is no batch yet, and whenever the current one is used
        // up. 12000 rows arrive as 5000, 5000 and 2000, and the empty batch after them ends the
        // reading.
        if (!batch_ || at_ >= batch_->rows()) {
            batch_.emplace(db_.run("FETCH 5000 FROM vorn_rows"));
            at_ = 0;
            if (batch_->rows() == 0) return false;
        }
        row.resize(table_.columns.size());
        for (std::size_t i = 0; i < row.size(); ++i) {
            int c = static_cast<int>(i);
            if (batch_->isNull(at_, c)) row[i].reset();
            else if (table_.columns[i].kind == Kind::Integer) row[i] = std::to_string(batch_->integer(at_, c));
            else if (table_.columns[i].kind == Kind::Real) row[i] = realText(batch_->real(at_, c));
            else row[i] = batch_->text(at_, c);
        }
        ++at_;
        return true;
    }

private:
    PgConnection& db_;
    const Table& table_;
    PgTransaction transaction_;  // a cursor lives as long as its transaction; rolled back unused
    std::optional<PgResult> batch_;
    int at_ = 0;
};

// Names the columns in the order selectSql reads them, so each value lands in its own column
// whatever order the PostgreSQL table was created with.
std::string copySql(const Table& table) {
    std::string sql = std::string("COPY ") + table.name + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        sql += std::string(i ? ", " : "") + table.columns[i].name;
    return sql + ") FROM STDIN";
}

// Numbers handed out later continue after the highest one the file ever handed out.
void continueNumbering(SqliteConnection& from, PgConnection& to, const Table& table) {
    std::int64_t highest = 0;
    auto sequence = from.prepare("SELECT seq FROM sqlite_sequence WHERE name = ?1");
    sequence.bind(1, std::string(table.name));
    // SQLite keeps a row here only for AUTOINCREMENT tables that have had an insert; without one
    // the highest stays 0 and the query below decides.
    if (sequence.step()) highest = sequence.integer(0);
    auto largest = from.prepare(std::string("SELECT max(") + table.identity + ") FROM " + table.name);
    // max() over an empty table still gives one row, holding NULL, hence the second test. If the
    // file once handed out 120 but its largest remaining id is 117, 120 wins and the next new row
    // gets 121.
    if (largest.step() && !largest.isNull(0)) highest = std::max(highest, largest.integer(0));
    // With nothing handed out the sequence is left alone: setval refuses 0 for a sequence that
    // starts at 1, the default.
    if (highest > 0)
        to.run("SELECT setval(pg_get_serial_sequence($1, $2), $3)",
               PgParams().add(std::string(table.name)).add(std::string(table.identity)).add(highest));
}

std::string keyText(const Table& table, const Row& row) {
    // Gives for example "board=1 period=7 user_id=42", in key order, to name a row in a difference
    // line.
    std::string text;
    for (const char* key : table.key)
        for (std::size_t i = 0; i < table.columns.size(); ++i)
            if (std::string(table.columns[i].name) == key)
                text += std::string(text.empty() ? "" : " ") + key + "=" + row[i].value_or("NULL");
    return text;
}

// Negative, zero or positive as the key of `a` sorts before, with or after that of `b`, in the
// order both sides are read in (numbers by value, texts by their bytes).
int compareKeys(const Table& table, const Row& a, const Row& b) {
    for (const char* key : table.key)
        for (std::size_t i = 0; i < table.columns.size(); ++i) {
            if (std::string(table.columns[i].name) != key) continue;
            // A NULL in a key counts as empty text here, and as 0 for an integer below.
            const std::string& x = a[i].value_or("");
            const std::string& y = b[i].value_or("");
            int order = 0;
            if (table.columns[i].kind == Kind::Integer) {
                // Compared as numbers, because as text "10" would sort before "9" and the walk in
                // compareStores would take matching rows for missing ones.
                long long p = std::stoll(x.empty() ? "0" : x), q = std::stoll(y.empty() ? "0" : y);
                order = p < q ? -1 : p > q ? 1 : 0;
            } else {
                // Compares byte by byte as unsigned values, matching the "C" collation in
                // selectSql.
                order = x.compare(y);
            }
            if (order != 0) return order;
        }
    return 0;
}

std::string shown(const Value& value) {
    if (!value) return "NULL";
    // Cut by bytes, so that a long document does not flood the report; two values that differ only
    // after the first 40 look alike in the line.
    return value->size() > 40 ? value->substr(0, 40) + "..." : *value;
}

}  // namespace

std::vector<TableCount> copySqliteToPostgres(SqliteConnection& from, PgConnection& to) {
    // Any exception from here to the commit leaves the transaction uncommitted, and it is rolled
    // back.
    PgTransaction transaction(to);
    // Takes the tables for this transaction, so no server writes into them meanwhile.
    to.execScript("LOCK TABLE users IN EXCLUSIVE MODE");
    // Asked after the lock is held, so no user can be added between this check and the copy.
    if (to.run("SELECT 1 FROM users LIMIT 1").rows() > 0)
        throw std::runtime_error("the PostgreSQL database holds users already: give an empty one");
    std::vector<TableCount> counts;
    for (const Table& table : tables()) {
        std::vector<PgConnection::Row> batch;
        std::size_t batchBytes = 0;
        std::int64_t rows = 0;
        SqliteRows source(from, table);
        Row row;
        while (source.next(row)) {
            // Counts the text sizes only; a NULL adds nothing.
            for (const Value& value : row) batchBytes += value ? value->size() : 0;
            batch.push_back(row);
            ++rows;
            // Profiles run to hundreds of kilobytes: batches are bounded in bytes too.
            if (batch.size() == 10000 || batchBytes > (16 << 20)) {
                // 16 << 20 is 16777216 bytes. The size is tested after the row was added, so a
                // batch may pass that limit by its last row.
                to.copyIn(copySql(table), batch);
                batch.clear();
                batchBytes = 0;
            }
        }
        // The rest that filled no batch; an empty table skips the copy but is still counted below,
        // with 0 rows.
        if (!batch.empty()) to.copyIn(copySql(table), batch);
        // The rows bring their own ids, which does not advance the PostgreSQL sequence. Without
        // this step new rows would be numbered from the start and collide with copied ones.
        if (table.identity) continueNumbering(from, to, table);
        counts.push_back({table.name, rows});
    }
    transaction.commit();
    return counts;
}

std::vector<std::string> compareStores(SqliteConnection& from, PgConnection& to,
                                       std::size_t limit) {
    std::vector<std::string> differences;
    // Past the limit lines are dropped while the walk goes on, so the result has at most `limit`
    // entries and its size is no count of all differences.
    auto differ = [&](std::string line) {
        if (differences.size() < limit) differences.push_back(std::move(line));
    };
    for (const Table& table : tables()) {
        // Both read in the same key order, side by side, so neither is held whole.
        SqliteRows left(from, table);
        // Declared inside the loop so that its transaction, and with it the cursor, ends before
        // the next table declares one of the same name.
        PostgresRows right(to, table);
        Row expected, found;
        bool haveLeft = left.next(expected), haveRight = right.next(found);
        // A merge of two sorted lists: the side with the smaller key is reported and moved on
        // alone. For ids 1, 2, 4 against 1, 3, 4 the pair 2 and 3 reports 2 as missing, then 4 and
        // 3 reports 3 as only in PostgreSQL, and 4 meets 4 again.
        while (haveLeft || haveRight) {
            if (!haveRight) {
                differ(std::string(table.name) + " " + keyText(table, expected) + ": missing in PostgreSQL");
                haveLeft = left.next(expected);
                continue;
            }
            if (!haveLeft) {
                differ(std::string(table.name) + " " + keyText(table, found) + ": only in PostgreSQL");
                haveRight = right.next(found);
                continue;
            }
            int order = compareKeys(table, expected, found);
            if (order < 0) {
                differ(std::string(table.name) + " " + keyText(table, expected) + ": missing in PostgreSQL");
                haveLeft = left.next(expected);
                continue;
            }
            if (order > 0) {
                differ(std::string(table.name) + " " + keyText(table, found) + ": only in PostgreSQL");
                haveRight = right.next(found);
                continue;
            }
            // Same key on both sides: each differing column gets a line of its own, and then both
            // sides move on.
            for (std::size_t i = 0; i < table.columns.size(); ++i)
                if (expected[i] != found[i])
                    differ(std::string(table.name) + " " + keyText(table, expected) + ": " +
                           table.columns[i].name + " " + shown(expected[i]) + " != " + shown(found[i]));
            haveLeft = left.next(expected);
            haveRight = right.next(found);
        }
    }
    return differences;
}

}  // namespace vorn::tools
