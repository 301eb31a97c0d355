#pragma once
// One PostgreSQL connection (libpq) with its prepared statements kept for reuse. Every SQL text
// goes through `run`, prepared on first use; values travel only as parameters.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

struct pg_conn;
struct pg_result;

namespace vorn::server {

// Parameter values in libpq's text form; nullopt is SQL NULL.
class PgParams {
public:
    PgParams& add(std::int64_t value);
    PgParams& add(int value) { return add(static_cast<std::int64_t>(value)); }
    PgParams& add(double value);
    PgParams& add(const std::string& value);
    PgParams& addNull();

    const std::vector<std::optional<std::string>>& values() const { return values_; }

private:
    std::vector<std::optional<std::string>> values_;
};

class PgResult {
public:
    explicit PgResult(pg_result* result) : result_(result) {}
    ~PgResult();
    PgResult(PgResult&& other) noexcept : result_(other.result_) { other.result_ = nullptr; }
    PgResult(const PgResult&) = delete;
    PgResult& operator=(const PgResult&) = delete;

    int rows() const;
    std::int64_t affected() const;  // rows changed by an INSERT, UPDATE or DELETE
    bool isNull(int row, int column) const;
    std::int64_t integer(int row, int column) const;
    double real(int row, int column) const;
    std::string text(int row, int column) const;

private:
    pg_result* result_;
};

// An error the server reported for a statement; the connection is still usable.
class PgError : public std::runtime_error {
public:
    PgError(const std::string& message, std::string sqlState)
        : std::runtime_error(message), sqlState_(std::move(sqlState)) {}
    const std::string& sqlState() const { return sqlState_; }

private:
    std::string sqlState_;
};

class PgConnection {
public:
    // Throws StorageUnavailable when the server cannot be reached.
    explicit PgConnection(const std::string& conninfo);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    // Throws StorageUnavailable when the connection is lost (and marks it broken), PgError for
    // anything else the server refuses.
    PgResult run(const std::string& sql, const PgParams& params = {});
    void execScript(const std::string& sql);  // trusted schema text only

    // Bulk rows for a COPY ... FROM STDIN statement (trusted text naming table and columns):
    // values travel in COPY's text format, escaped here, never as SQL.
    using Row = std::vector<std::optional<std::string>>;
    void copyIn(const std::string& copyStatement, const std::vector<Row>& rows);

    // False once the server has closed the connection (a restart, an administrator); reads
    // whatever the server sent without waiting.
    bool usable();

private:
    PgResult check(pg_result* result, const std::string& what);

    pg_conn* conn_ = nullptr;
    bool broken_ = false;
    std::unordered_map<std::string, std::string> prepared_;  // SQL text -> statement name
};

// BEGIN on construction; rolls back unless committed.
class PgTransaction {
public:
    explicit PgTransaction(PgConnection& connection);
    ~PgTransaction();
    void commit();

private:
    PgConnection& connection_;
    bool done_ = false;
};

}  // namespace vorn::server
