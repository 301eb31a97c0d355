/*
 * Runs SQL over one libpq connection and turns libpq's results and error codes into owning objects
 * and exceptions. run prepares each new SQL text once, sends the parameters as text and passes the
 * outcome to check, which wraps a good result or frees a bad one and throws. A connection found
 * lost sets broken_, after which run, execScript and copyIn throw at once and usable returns
 * false. PgTransaction sends BEGIN, COMMIT and ROLLBACK through the same run. Nothing here locks,
 * so a connection must be used by one thread at a time.
 */
#include "server/postgres_connection.h"

#include <libpq-fe.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "server/storage.h"

namespace vorn::server {

namespace {

// libpq ends its messages with a line break, which would split the exception text they are put
// into.
std::string trimmed(const char* message) {
    std::string text = message ? message : "";
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

// Lost connections and a server shutting down or starting: the request may be tried again later.
bool isUnavailable(const std::string& sqlState) {
    // rfind from position 0 is a prefix test, so the whole class 08 matches, 08006 for example.
    return sqlState.rfind("08", 0) == 0 || sqlState == "57P01" || sqlState == "57P02" ||
           sqlState == "57P03";
}

}  // namespace

PgParams& PgParams::add(std::int64_t value) {
    values_.emplace_back(std::to_string(value));
    return *this;
}

PgParams& PgParams::add(double value) {
    // Spelled out as PostgreSQL writes them; to_chars would give "inf".
    if (std::isinf(value)) {
        values_.emplace_back(value > 0 ? "Infinity" : "-Infinity");
        return *this;
    }
    char buffer[32];
    // Without a precision, to_chars writes the shortest text that reads back as the same double,
    // whatever the locale: 0.1 goes out as "0.1". Such text fits easily in 32 bytes.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    values_.emplace_back(std::string(buffer, end));
    return *this;
}

PgParams& PgParams::add(const std::string& value) {
    values_.emplace_back(value);
    return *this;
}

PgParams& PgParams::addNull() {
    values_.emplace_back(std::nullopt);
    return *this;
}

PgResult::~PgResult() {
    // Null after a move, so only the last owner clears the result.
    if (result_) PQclear(result_);
}

int PgResult::rows() const { return PQntuples(result_); }

std::int64_t PgResult::affected() const {
    const char* count = PQcmdTuples(result_);
    // libpq gives an empty string for commands that count no rows, which becomes 0.
    return count && *count ? std::strtoll(count, nullptr, 10) : 0;
}

bool PgResult::isNull(int row, int column) const { return PQgetisnull(result_, row, column) != 0; }

std::int64_t PgResult::integer(int row, int column) const {
    // A NULL field reads as an empty string and so as 0; ask isNull first where the difference
    // matters.
    return std::strtoll(PQgetvalue(result_, row, column), nullptr, 10);
}

double PgResult::real(int row, int column) const {
    return std::strtod(PQgetvalue(result_, row, column), nullptr);
}

std::string PgResult::text(int row, int column) const {
    return std::string(PQgetvalue(result_, row, column),
                       static_cast<std::size_t>(PQgetlength(result_, row, column)));
}

PgConnection::PgConnection(const std::string& conninfo) {
    // The string's own settings come last, so they win over these defaults.
    const char* keywords[] = {"connect_timeout", "application_name", "dbname", nullptr};
    const char* values[] = {"5", "vorn-server", conninfo.c_str(), nullptr};
    // The final 1 makes libpq expand `dbname` as a whole connection string instead of taking it as
    // a plain database name.
    conn_ = PQconnectdbParams(keywords, values, 1);
    if (!conn_ || PQstatus(conn_) != CONNECTION_OK) {
        // The message is copied before PQfinish frees it. The connection must be closed here,
        // since the destructor does not run when the constructor throws.
        std::string message = conn_ ? trimmed(PQerrorMessage(conn_)) : "out of memory";
        if (conn_) PQfinish(conn_);
        conn_ = nullptr;
        throw StorageUnavailable("cannot connect to PostgreSQL: " + message);
    }
    // Scores go out as text, and every double must read back as the same double; the schema's
    // "already exists" notices are no news for the log.
    PQclear(PQexec(conn_, "SET extra_float_digits = 3; SET client_min_messages = warning"));
}

PgConnection::~PgConnection() {
    if (conn_) PQfinish(conn_);
}

// Takes ownership of `result` on every path: it moves into the PgResult or is cleared before the
// throw. A null result, as when libpq runs out of memory or cannot send, counts as a fatal error,
// with its message read from the connection.
PgResult PgConnection::check(pg_result* result, const std::string& what) {
    ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status == PGRES_COMMAND_OK || status == PGRES_TUPLES_OK) return PgResult(result);
    std::string sqlState;
    if (result) {
        // Errors raised by libpq itself carry no SQLSTATE; the string then stays empty.
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        if (state) sqlState = state;
    }
    std::string message = trimmed(result ? PQresultErrorMessage(result) : PQerrorMessage(conn_));
    if (message.empty()) message = trimmed(PQerrorMessage(conn_));
    // Only now, because the state and message were copied out of the result above.
    if (result) PQclear(result);
    if (PQstatus(conn_) != CONNECTION_OK || isUnavailable(sqlState)) {
        broken_ = true;
        throw StorageUnavailable("PostgreSQL " + what + ": " + message);
    }
    throw PgError("PostgreSQL " + what + ": " + message, sqlState);
}

PgResult PgConnection::run(const std::string& sql, const PgParams& params) {
    if (broken_) throw StorageUnavailable("PostgreSQL connection lost");
    auto it = prepared_.find(sql);
    if (it == prepared_.end()) {
        // Names run s1, s2 and so on. The entry is added only after the prepare succeeds, so a
        // refused text is prepared again next time. Values pasted into the SQL would make each
        // text a new statement kept as long as the connection.
        std::string name = "s" + std::to_string(prepared_.size() + 1);
        check(PQprepare(conn_, name.c_str(), sql.c_str(), 0, nullptr), "prepare");
        it = prepared_.emplace(sql, name).first;
    }
    std::vector<const char*> values;
    values.reserve(params.values().size());
    // These pointers borrow from `params`, which outlives the call; a null pointer is sent as SQL
    // NULL.
    for (const auto& value : params.values()) values.push_back(value ? value->c_str() : nullptr);
    // Null lengths and formats mean text parameters, and the last 0 asks for text results, which
    // PgResult's readers parse.
    return check(PQexecPrepared(conn_, it->second.c_str(), static_cast<int>(values.size()),
                                values.data(), nullptr, nullptr, 0),
                 "statement");
}

void PgConnection::execScript(const std::string& sql) {
    if (broken_) throw StorageUnavailable("PostgreSQL connection lost");
    // PQexec accepts several statements in one string, which a prepared statement does not.
    check(PQexec(conn_, sql.c_str()), "script");
}

namespace {

// Escaping the backslash keeps data apart from markers: a value of backslash and N goes out with
// two backslashes and so is not read as NULL. Raw tabs and line breaks would end the field or the
// row.
void appendCopyField(std::string& line, const std::optional<std::string>& value) {
    if (!value) {
        line += "\\N";
        return;
    }
    for (char c : *value) {
        switch (c) {
            case '\\': line += "\\\\"; break;
            case '\t': line += "\\t"; break;
            case '\n': line += "\\n"; break;
            case '\r': line += "\\r"; break;
            default: line += c;
        }
    }
}

}  // namespace

void PgConnection::copyIn(const std::string& copyStatement, const std::vector<Row>& rows) {
    if (broken_) throw StorageUnavailable("PostgreSQL connection lost");
    pg_result* started = PQexec(conn_, copyStatement.c_str());
    if (!started || PQresultStatus(started) != PGRES_COPY_IN) {
        check(started, "copy");  // throws for an error; a statement that is no COPY falls through
        throw PgError("PostgreSQL copy: not a COPY FROM STDIN statement", "");
    }
    PQclear(started);
    std::string chunk;
    auto flush = [&] {
        if (!chunk.empty() && PQputCopyData(conn_, chunk.data(), static_cast<int>(chunk.size())) != 1) {
            broken_ = PQstatus(conn_) != CONNECTION_OK;
            throw StorageUnavailable("PostgreSQL copy: " + trimmed(PQerrorMessage(conn_)));
        }
        chunk.clear();
    };
    for (const Row& row : rows) {
        for (std::size_t i = 0; i < row.size(); ++i) {
            if (i > 0) chunk += '\t';
            appendCopyField(chunk, row[i]);
        }
        chunk += '\n';
        // Checked after each whole row, so the buffer holds about 1 MiB plus one row at the most.
        if (chunk.size() > (1 << 20)) flush();
    }
    flush();
    if (PQputCopyEnd(conn_, nullptr) != 1) {
        broken_ = true;
        throw StorageUnavailable("PostgreSQL copy: " + trimmed(PQerrorMessage(conn_)));
    }
    // PQputCopyEnd only ends the data; the server's verdict on the rows, such as a duplicate key,
    // comes with this result.
    check(PQgetResult(conn_), "copy");
    // The end of the command's results.
    while (pg_result* rest = PQgetResult(conn_)) PQclear(rest);
}

// Sees only a closing that has already reached this side, so a statement can still fail after a
// true.
bool PgConnection::usable() {
    if (broken_) return false;
    // The socket is non-blocking inside libpq: this only takes what has arrived.
    if (PQconsumeInput(conn_) == 0 || PQstatus(conn_) != CONNECTION_OK) broken_ = true;
    return !broken_;
}

PgTransaction::PgTransaction(PgConnection& connection) : connection_(connection) {
    // If BEGIN throws, the object was never built and its destructor sends no ROLLBACK.
    connection_.run("BEGIN");
}

PgTransaction::~PgTransaction() {
    if (done_) return;
    // Often runs while another exception unwinds, where a second one leaving the destructor would
    // end the program.
    try {
        connection_.run("ROLLBACK");
    } catch (const std::exception&) {
        // A lost connection has rolled back on the server already.
    }
}

void PgTransaction::commit() {
    connection_.run("COMMIT");
    // Set only after COMMIT succeeds; when it throws, the destructor still tries a ROLLBACK.
    done_ = true;
}

}  // namespace vorn::server
