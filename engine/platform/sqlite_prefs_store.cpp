#include "engine/platform/sqlite_prefs_store.h"

#include <sqlite3.h>

#include <chrono>
#include <ctime>
#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"
    "  value"
    ") WITHOUT ROWID";

// Errors that say the file itself is not a sound store, as opposed to a passing
// condition (locked by another process, out of memory) that must not cost the file.
bool meansDamaged(int code) {
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN:
        case SQLITE_ERROR:  // a foreign database without our table layout
        case SQLITE_PERM:
        case SQLITE_READONLY:
            return true;
        default:
            return false;
    }
}

std::string timestamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &parts);
    return text;
}

void bindKey(sqlite3_stmt* statement, int index, std::string_view key) {
    sqlite3_bind_text(statement, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Holds a statement's bindings and result for one use and resets it afterwards.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

private:
    sqlite3_stmt* statement_;
};

}  // namespace

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);

    std::string error;
    OpenOutcome outcome = openAt(file_.string(), error);
    if (outcome == OpenOutcome::Ok) return;
    closeDatabase();
    if (outcome == OpenOutcome::Damaged && std::filesystem::exists(file_, ec)) {
        setAside(error);
        if (openAt(file_.string(), error) == OpenOutcome::Ok) return;
        closeDatabase();
    }
    Log::error("preferences store " + file_.string() + " cannot be used (" + error +
               "); keeping preferences in memory for this run only");
    durable_ = false;
    if (openAt(":memory:", error) != OpenOutcome::Ok) Log::error("in-memory preferences store failed: " + error);
}

SqlitePrefsStore::~SqlitePrefsStore() { closeDatabase(); }

SqlitePrefsStore::OpenOutcome SqlitePrefsStore::openAt(const std::string& target, std::string& error) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    const int opened = sqlite3_open_v2(target.c_str(), &db_, flags, nullptr);
    if (opened != SQLITE_OK) {
        error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return meansDamaged(opened) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    }
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_extended_result_codes(db_, 0);
    // WAL with FULL sync: each commit is on disk before the write returns.
    for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            error = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            return meansDamaged(rc) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
        }
    }
    std::string check;
    char* message = nullptr;
    const int rc = sqlite3_exec(
        db_, "PRAGMA quick_check",
        [](void* out, int, char** values, char**) {
            if (values[0]) *static_cast<std::string*>(out) += values[0];
            return 0;
        },
        &check, &message);
    if (rc != SQLITE_OK) {
        error = message ? message : sqlite3_errmsg(db_);
        sqlite3_free(message);
        return meansDamaged(rc) ? OpenOutcome::Damaged : OpenOutcome::Unavailable;
    }
    if (check != "ok") {
        error = "integrity check: " + check;
        return OpenOutcome::Damaged;
    }
    prepareStatements();
    if (!upsert_ || !select_ || !exists_ || !remove_ || !removeAll_) {
        error = sqlite3_errmsg(db_);
        return OpenOutcome::Damaged;
    }
    return OpenOutcome::Ok;
}

void SqlitePrefsStore::prepareStatements() {
    auto prepare = [this](const char* sql, sqlite3_stmt** out) {
        if (sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) != SQLITE_OK)
            *out = nullptr;
    };
    prepare("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
            "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
            &upsert_);
    prepare("SELECT kind, value FROM prefs WHERE key = ?1", &select_);
    prepare("SELECT 1 FROM prefs WHERE key = ?1", &exists_);
    prepare("DELETE FROM prefs WHERE key = ?1", &remove_);
    prepare("DELETE FROM prefs", &removeAll_);
}

void SqlitePrefsStore::closeDatabase() {
    for (sqlite3_stmt** statement : {&upsert_, &select_, &exists_, &remove_, &removeAll_}) {
        sqlite3_finalize(*statement);
        *statement = nullptr;
    }
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqlitePrefsStore::setAside(const std::string& reason) {
    const std::string base = file_.string() + ".corrupt-" + timestamp();
    std::string target = base;
    std::error_code ec;
    for (int n = 2; std::filesystem::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    std::filesystem::rename(file_, target, ec);
    if (ec) {
        Log::error("preferences store " + file_.string() + " is damaged (" + reason +
                   ") and could not be moved aside: " + ec.message());
        return;
    }
    // The journal files belong to the damaged file; they must not be replayed into the new one.
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::filesystem::path companion = file_.string() + suffix;
        if (std::filesystem::exists(companion, ec)) std::filesystem::rename(companion, target + suffix, ec);
    }
    setAside_ = target;
    Log::error("preferences store " + file_.string() + " is damaged (" + reason + "); kept it as " + target +
               " and started an empty store");
}

bool SqlitePrefsStore::runWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    if (!statement) return false;
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE) return true;
    Log::error("preferences store: " + std::string(what) + " of \"" + std::string(key) +
               "\" failed: " + sqlite3_errmsg(db_));
    return false;
}

void SqlitePrefsStore::setInt(std::string_view key, int value) {
    std::lock_guard lock(mutex_);
    if (!upsert_) return;
    StatementUse use(upsert_);
    bindKey(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Int));
    sqlite3_bind_int64(upsert_, 3, value);
    runWrite(upsert_, "write", key);
}

void SqlitePrefsStore::setFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    if (!upsert_) return;
    StatementUse use(upsert_);
    bindKey(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::Float));
    sqlite3_bind_double(upsert_, 3, value);
    runWrite(upsert_, "write", key);
}

void SqlitePrefsStore::setString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    if (!upsert_) return;
    StatementUse use(upsert_);
    bindKey(upsert_, 1, key);
    sqlite3_bind_int(upsert_, 2, static_cast<int>(Kind::String));
    sqlite3_bind_text(upsert_, 3, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    runWrite(upsert_, "write", key);
}

// Leaves select_ on the entry's row when it exists with that kind; the caller resets it.
sqlite3_stmt* SqlitePrefsStore::lookup(std::string_view key, Kind kind) const {
    if (!select_) return nullptr;
    bindKey(select_, 1, key);
    if (sqlite3_step(select_) != SQLITE_ROW) return nullptr;
    if (sqlite3_column_int(select_, 0) != static_cast<int>(kind)) return nullptr;
    return select_;
}

int SqlitePrefsStore::getInt(std::string_view key, int fallback) const {
    std::lock_guard lock(mutex_);
    if (!select_) return fallback;
    StatementUse use(select_);
    sqlite3_stmt* row = lookup(key, Kind::Int);
    return row ? static_cast<int>(sqlite3_column_int64(row, 1)) : fallback;
}

float SqlitePrefsStore::getFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(mutex_);
    if (!select_) return fallback;
    StatementUse use(select_);
    sqlite3_stmt* row = lookup(key, Kind::Float);
    return row ? static_cast<float>(sqlite3_column_double(row, 1)) : fallback;
}

std::string SqlitePrefsStore::getString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    if (!select_) return std::string(fallback);
    StatementUse use(select_);
    sqlite3_stmt* row = lookup(key, Kind::String);
    if (!row) return std::string(fallback);
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 1));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(row, 1))) : std::string();
}

bool SqlitePrefsStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (!exists_) return false;
    StatementUse use(exists_);
    bindKey(exists_, 1, key);
    return sqlite3_step(exists_) == SQLITE_ROW;
}

void SqlitePrefsStore::deleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!remove_) return;
    StatementUse use(remove_);
    bindKey(remove_, 1, key);
    runWrite(remove_, "delete", key);
}

void SqlitePrefsStore::deleteAll() {
    std::lock_guard lock(mutex_);
    if (!removeAll_) return;
    StatementUse use(removeAll_);
    runWrite(removeAll_, "delete of all entries", "*");
}

void SqlitePrefsStore::save() {
    // Every write is already committed; folding the log into the main file keeps it small.
    std::lock_guard lock(mutex_);
    if (db_) sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

}  // namespace engine
