#pragma once
// One SQLite connection with its prepared statements kept for reuse, and a statement handle
// that binds, steps and resets. Every SQL text goes through `prepare`; values only through binds.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

struct sqlite3;
struct sqlite3_stmt;

namespace vorn::server {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    ~SqliteStatement();  // resets and clears the bindings; the statement stays cached
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& bind(int index, std::int64_t value);
    SqliteStatement& bind(int index, double value);
    SqliteStatement& bind(int index, const std::string& value);
    SqliteStatement& bindNull(int index);

    // True while a row is available; throws on an error.
    bool step();
    void run();  // steps to the end

    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class SqliteConnection {
public:
    explicit SqliteConnection(const std::string& path);  // WAL, busy timeout, foreign keys
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    SqliteStatement prepare(const std::string& sql);
    void execScript(const std::string& sql);  // trusted schema text only
    std::int64_t lastInsertId() const;
    int changes() const;

private:
    sqlite3* db_ = nullptr;
    std::unordered_map<std::string, sqlite3_stmt*> cache_;
};

// Immediate write transaction: takes the write lock at the start, so that two writers wait on
// the busy timeout instead of failing to upgrade. Rolls back unless committed.
class SqliteTransaction {
public:
    explicit SqliteTransaction(SqliteConnection& connection);
    ~SqliteTransaction();
    void commit();

private:
    SqliteConnection& connection_;
    bool done_ = false;
};

}  // namespace vorn::server
