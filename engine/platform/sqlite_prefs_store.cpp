/*
 * Keeps preferences in a SQLite file and, while that file takes no writes, in memory. A set or
 * delete is written at once if nothing is waiting; otherwise it joins held_, which flushHeld
 * writes out as a whole. Reads look at held_ before the file, so they see changes that are not
 * written yet. Construction and each retry decide whether the file can be written, only read, or
 * has to be set aside; save retries, flushes and folds the journal into the file. The entry points
 * take mutex_, and the helpers beneath them rely on it being held.
 */
#include "engine/platform/sqlite_prefs_store.h"

#include <sqlite3.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <system_error>
#include <type_traits>

#include "engine/core/log.h"
#include "engine/platform/sqlite_prefs_store_file.h"

namespace engine {
namespace {

using WriteProblem = PrefsHealth::WriteProblem;

// The value column has no declared type, so SQLite stores what was bound without converting it. IF
// NOT EXISTS leaves a table of the same name but another layout alone; preparing the statements
// then fails and shows the mismatch.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "  key TEXT PRIMARY KEY NOT NULL,"
    "  kind INTEGER NOT NULL,"
    "  value"
    ") WITHOUT ROWID";

// These numbers are stored in the file. writeEntry stores the variant's index while read compares
// with this enum, so the two orders must agree, and renumbering would make existing entries read
// as another type.
enum class Kind { Int = 0, Float = 1, String = 2 };

// The file itself is not a sound store, as opposed to a condition of the file system
// (read-only, locked, full) that must not cost the file.
bool meansDamaged(int code) {
    // The low byte of an extended SQLite code is its primary code: SQLITE_READONLY_DIRECTORY is
    // 1544, and 1544 & 0xff is 8, SQLITE_READONLY.
    switch (code & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_ERROR:  // a foreign database without our table layout
            return true;
        default:
            return false;
    }
}

bool meansUnwritable(int code) {
    switch (code & 0xff) {
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return true;
        default:
            return false;
    }
}

WriteProblem problemOf(int code, int systemErrno) {
    if ((code & 0xff) == SQLITE_FULL) return WriteProblem::DiskFull;
    // A full disk can also surface as an I/O or cannot-open error, so the system error number is
    // consulted before the unwritable codes: SQLITE_CANTOPEN with ENOSPC is DiskFull, not
    // ReadOnly.
    if (systemErrno == ENOSPC || systemErrno == EDQUOT || systemErrno == EFBIG) return WriteProblem::DiskFull;
    if (meansUnwritable(code)) return WriteProblem::ReadOnly;
    return WriteProblem::Failed;
}

bool noSpaceLeft(const std::filesystem::path& file) {
    struct statvfs fs {};
    // A bare file name has no parent path and lies in the working directory.
    const std::filesystem::path dir = file.has_parent_path() ? file.parent_path() : ".";
    // Counts the blocks open to ordinary users; a failed query is taken as space being left.
    return statvfs(dir.c_str(), &fs) == 0 && fs.f_bavail == 0;
}

void bindKey(sqlite3_stmt* statement, int index, std::string_view key) {
    // The view need not end in a null byte, so its length is passed, and SQLITE_TRANSIENT makes
    // SQLite copy the bytes. Parameter indexes start at 1.
    sqlite3_bind_text(statement, index, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// Holds a statement's bindings and result for one use and resets it afterwards.
class StatementUse {
public:
    explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
    // A stepped SELECT keeps its read transaction open until it is reset, which would hold back
    // checkpoints. Clearing the bindings drops the text pointer that writeEntry binds without a
    // copy.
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

// One connection to the file with its prepared statements.
struct SqlitePrefsStore::Database {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* select = nullptr;
    sqlite3_stmt* exists = nullptr;
    sqlite3_stmt* remove = nullptr;
    sqlite3_stmt* removeAll = nullptr;

    ~Database() {
        // Finalizing null does nothing, so a half-prepared Database can be destroyed too. The
        // statements go before the connection they belong to.
        for (sqlite3_stmt* statement : {upsert, select, exists, remove, removeAll}) sqlite3_finalize(statement);
        if (db) sqlite3_close_v2(db);
    }

    // The last failed step or statement, taken at once: a reset afterwards clears the
    // system error number.
    int failCode = SQLITE_OK;
    int failErrno = 0;
    std::string failMessage;

    // sqlite3_open_v2 leaves the handle null only when it cannot allocate the connection.
    std::string message() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Must directly follow the failing call, since a later call on the connection can replace its
    // error state.
    void noteFailure(int rc) {
        failCode = rc;
        failErrno = sqlite3_system_errno(db);
        failMessage = message();
    }

    int exec(const char* sql, std::string& error, std::string* firstValue = nullptr) {
        char* text = nullptr;
        const int rc = sqlite3_exec(
            db, sql,
            [](void* out, int, char** values, char**) {
                // Runs once per row and appends the first column, so several rows end up joined in
                // one string. Returning 0 lets the query go on.
                if (out && values[0]) *static_cast<std::string*>(out) += values[0];
                return 0;
            },
            firstValue, &text);
        if (rc != SQLITE_OK) {
            noteFailure(rc);
            error = text ? text : message();
        }
        // SQLite allocated the message, so it is freed here, after the copy into error; null is
        // accepted.
        sqlite3_free(text);
        return rc;
    }

    bool prepare(bool forWriting) {
        auto one = [this](const char* sql, sqlite3_stmt** out) {
            return sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK;
        };
        if (!one("SELECT kind, value FROM prefs WHERE key = ?1", &select) ||
            !one("SELECT 1 FROM prefs WHERE key = ?1", &exists))
            return false;
        // A reading connection leaves upsert, remove and removeAll null, so those may be used only
        // while writable_ is true.
        if (!forWriting) return true;
        // An existing key has both kind and value replaced, so an entry can change its type and
        // still has one row.
        return one("INSERT INTO prefs(key, kind, value) VALUES(?1, ?2, ?3) "
                   "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
                   &upsert) &&
               one("DELETE FROM prefs WHERE key = ?1", &remove) && one("DELETE FROM prefs", &removeAll);
    }

    bool step(sqlite3_stmt* statement) {
        const int rc = sqlite3_step(statement);
        // Meant for statements that return no rows; even SQLITE_ROW would count as a failure. The
        // two SELECTs are stepped directly instead.
        if (rc == SQLITE_DONE) return true;
        noteFailure(rc);
        return false;
    }

    // Whatever is neither damage nor a write restriction, such as SQLITE_BUSY, becomes
    // Unavailable, and openStore then leaves the file in place.
    static Outcome classify(int rc) {
        if (meansDamaged(rc)) return Outcome::Damaged;
        if (meansUnwritable(rc)) return Outcome::Unwritable;
        return Outcome::Unavailable;
    }

    // Opens `file` for writing (creating it), or for reading only. Outcome::Unwritable says
    // the file can at best be read.
    static Outcome open(const std::filesystem::path& file, bool forWriting, bool checkIntegrity, int busyMs,
                        std::unique_ptr<Database>& out, std::string& error) {
        auto d = std::make_unique<Database>();
        const int flags = (forWriting ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY) |
                          SQLITE_OPEN_FULLMUTEX;
        // A failed open usually still hands back a handle, which d closes when it goes out of
        // scope.
        int rc = sqlite3_open_v2(file.c_str(), &d->db, flags, nullptr);
        if (rc != SQLITE_OK) {
            error = d->message();
            return classify(rc);
        }
        sqlite3_busy_timeout(d->db, busyMs);
        sqlite3_extended_result_codes(d->db, 0);
        if (forWriting) {
            // SQLite quietly falls back to reading a write-protected file.
            if (sqlite3_db_readonly(d->db, "main") == 1) {
                error = "the file is read-only";
                return Outcome::Unwritable;
            }
            // WAL with FULL sync: each commit is on disk before the write returns.
            for (const char* sql : {"PRAGMA journal_mode=WAL", "PRAGMA synchronous=FULL", kSchema}) {
                // Opening does not yet read the content; a file that is no database fails here
                // with SQLITE_NOTADB and is classed as damaged.
                if ((rc = d->exec(sql, error)) != SQLITE_OK) return classify(rc);
            }
        }
        if (checkIntegrity) {
            std::string check;
            if ((rc = d->exec("PRAGMA quick_check", error, &check)) != SQLITE_OK) return classify(rc);
            // A sound file gives the single row "ok"; otherwise the rows describe the faults and
            // go into the error text.
            if (check != "ok") {
                error = "integrity check: " + check;
                return Outcome::Damaged;
            }
        }
        if (!d->prepare(forWriting)) {
            error = d->message();
            // A read-only look at a file without our table: not a store.
            return Outcome::Damaged;
        }
        // Handed over only after full success, so on a failure out keeps what it had and d closes
        // the new connection.
        out = std::move(d);
        return Outcome::Ok;
    }
};

SqlitePrefsStore::SqlitePrefsStore(std::filesystem::path file, Access access)
    : file_(std::move(file)), access_(access) {
    if (access_ == Access::ReadWrite && file_.has_parent_path()) {
        std::error_code ec;
        // The error is ignored because a missing folder shows up again when the file is opened.
        std::filesystem::create_directories(file_.parent_path(), ec);
    }
    openStore(true);
    if (access_ == Access::ReadOnly) {
        writeProblem_ = WriteProblem::ReadOnly;
        writeDetail_ = "opened for reading only";
        return;
    }
    if (!db_) {
        Log::error("preferences store " + file_.string() + " cannot be used (" + writeDetail_ +
                   "); keeping preferences in memory and trying the file again at each save");
    } else if (writable_ && noSpaceLeft(file_)) {
        // Reports a full disk before the first write fails. The store stays writable, and the next
        // write that succeeds clears the problem.
        noteWriteProblem(WriteProblem::DiskFull, "no space left on the device");
    }
}

// Defined here, where Database is a complete type. Nothing is flushed, so entries still in held_
// are gone unless save wrote them first.
SqlitePrefsStore::~SqlitePrefsStore() = default;

// Leaves db_ on the file (writable or not) or, when it cannot be read at all, empty.
void SqlitePrefsStore::openStore(bool checkIntegrity) {
    if (const auto problem = storeFileProblem(file_)) {
        // A store opened for reading must not move the file, so it just records the damage and
        // stays without a connection.
        if (access_ == Access::ReadOnly) {
            damage_ = *problem;
            return;
        }
        if (!setAside(*problem)) return;
    }
    std::string error;
    Outcome outcome = connect(checkIntegrity, error);
    if (outcome == Outcome::Damaged && access_ == Access::ReadWrite) {
        db_.reset();
        // With the damaged file out of the way, the second connect creates an empty one. There is
        // a single second try; if that is damaged too, the switch below gives up on the file.
        if (!setAside(error)) return;
        outcome = connect(checkIntegrity, error);
    }
    switch (outcome) {
        case Outcome::Ok:
            writable_ = access_ == Access::ReadWrite;
            return;
        case Outcome::Unwritable:
            writable_ = false;
            if (access_ == Access::ReadWrite) noteWriteProblem(WriteProblem::ReadOnly, error);
            return;
        case Outcome::Damaged:
            damage_ = error;
            db_.reset();
            writable_ = false;
            if (access_ == Access::ReadWrite) {
                writeProblem_ = WriteProblem::NoFile;
                writeDetail_ = error;
            }
            return;
        case Outcome::Unavailable:
            // The file is left where it is for a later try. The problem is stored directly, not
            // through noteWriteProblem, so failing retries do not log each time.
            db_.reset();
            writable_ = false;
            if (access_ == Access::ReadWrite) {
                writeProblem_ = WriteProblem::NoFile;
                writeDetail_ = error;
            } else {
                // Goes into damage_ because the constructor overwrites writeDetail_ for a store
                // opened for reading.
                damage_ = error;
            }
            return;
    }
}

// Opens for writing, else for reading; Unwritable then means the file is open for reading.
SqlitePrefsStore::Outcome SqlitePrefsStore::connect(bool checkIntegrity, std::string& error) {
    std::error_code ec;
    // Asked before opening, because opening for writing can create the file.
    const bool existed = std::filesystem::exists(file_, ec);
    if (access_ == Access::ReadWrite) {
        const Outcome outcome = Database::open(file_, true, checkIntegrity, 2000, db_, error);
        if (outcome != Outcome::Unwritable) return outcome;
    }
    if (!existed) {
        // In read-write access the error from the failed open is kept, as it says more.
        if (access_ == Access::ReadOnly) error = "no preferences store";
        return Outcome::Unavailable;
    }
    // Never read in place: SQLite would make journal files beside the store, with the
    // store's own read-only mode, which keep it unwritable once the store is writable again.
    std::string readError;
    // Stands for a snapshot that could not be taken; the last return turns it into Damaged.
    Outcome reading = Outcome::Unwritable;
    snapshot_ = StoreSnapshot::take(file_, readError);
    if (snapshot_) reading = Database::open(snapshot_->file(), false, checkIntegrity, 2000, db_, readError);
    // Reading is all that read-only access asked for, so it gets Ok; for read-write access the
    // same result means that writes have to be held in memory.
    if (reading == Outcome::Ok) return access_ == Access::ReadWrite ? Outcome::Unwritable : Outcome::Ok;
    error = readError;
    // A file that cannot even be read is as good as damaged to the game; it is kept aside.
    return reading == Outcome::Unwritable ? Outcome::Damaged : reading;
}

bool SqlitePrefsStore::setAside(const std::string& damage) {
    std::string error;
    const auto target = setAsideStoreFiles(file_, error);
    // Recorded before the result is checked, so health() reports the damage even when the move
    // fails.
    damage_ = damage;
    if (!target) {
        Log::error("preferences store " + file_.string() + " is damaged (" + damage +
                   ") and could not be moved aside: " + error);
        writeProblem_ = WriteProblem::NoFile;
        writeDetail_ = "damaged file could not be moved aside: " + error;
        // Makes openStore stop, so no new store is started over a file that is still in place.
        return false;
    }
    setAside_ = *target;
    Log::error("preferences store " + file_.string() + " is damaged (" + damage + "); kept it as " +
               target->string() + " and started an empty store");
    return true;
}

// Opens the file anew when it did not take writes; true when it takes them now.
bool SqlitePrefsStore::retryWritable() {
    // A read-only store gets false here, which turns save() into a no-op.
    if (writable_ || access_ == Access::ReadOnly) return writable_;
    // The reading connection goes first: it can hold locks the writing one needs.
    db_.reset();
    snapshot_.reset();
    // Skips the integrity check, which would read through the file at every retry.
    openStore(false);
    return writable_;
}

bool SqlitePrefsStore::durable() const {
    std::lock_guard lock(mutex_);
    // A store whose journal could not be folded in also counts as not durable, even with nothing
    // held.
    return writable_ && held_.empty() && !heldDeleteAll_ && writeProblem_ == WriteProblem::None;
}

PrefsHealth SqlitePrefsStore::health() const {
    std::lock_guard lock(mutex_);
    PrefsHealth health;
    health.writes = writeProblem_;
    health.writeDetail = writeDetail_;
    health.setAside = setAside_;
    health.damage = damage_;
    return health;
}

void SqlitePrefsStore::noteWriteProblem(WriteProblem problem, const std::string& detail) {
    // Logs only when the problem or its wording changes, so the same failure at each retry gives
    // one line.
    if (problem != writeProblem_ || detail != writeDetail_) {
        Log::error("preferences store " + file_.string() + ": writes do not reach the file (" + detail +
                   "); keeping " + std::to_string(held_.size()) + " entries in memory and retrying");
    }
    writeProblem_ = problem;
    writeDetail_ = detail;
}

void SqlitePrefsStore::noteWritesReachFile() {
    // Writes that follow a good one return here and log nothing.
    if (writeProblem_ == WriteProblem::None) return;
    Log::info("preferences store " + file_.string() + ": writes reach the file again");
    writeProblem_ = WriteProblem::None;
    writeDetail_.clear();
}

// An entry without a value is a deletion. It is held like a value, because merely dropping the key
// would let the old row in the file show through.
void SqlitePrefsStore::put(std::string_view key, std::optional<Entry> entry) {
    std::lock_guard lock(mutex_);
    // Writing past held entries would break their order: with "volume" held as 3 and 5 written
    // directly, the next flush would put 3 back.
    if (writable_ && held_.empty() && !heldDeleteAll_) {
        if (writeEntry(key, entry)) {
            noteWritesReachFile();
            return;
        }
        // Held before the problem is noted, so that the logged count includes this entry. The
        // failure details were taken in step, before the statement was reset.
        held_.insert_or_assign(std::string(key), std::move(entry));
        noteWriteProblem(problemOf(db_->failCode, db_->failErrno), db_->failMessage);
        return;
    }
    // One entry per key is kept, and the latest wins.
    held_.insert_or_assign(std::string(key), std::move(entry));
    // A file that did not take writes is tried again at the next save, not at every write.
    if (writable_) flushHeld();
}

// Writes the held entries to the file, all or none; true when nothing is held any more.
bool SqlitePrefsStore::flushHeld() {
    if (held_.empty() && !heldDeleteAll_) return true;
    if (!writable_) return false;
    std::string error;
    // One statement is a transaction of its own. A single entry gives 1 + 0 and a lone delete-all
    // 0 + 1; a delete-all with two entries gives 3 and needs BEGIN and COMMIT. BEGIN IMMEDIATE
    // takes the write lock first, so a busy file fails before any row is changed.
    const bool single = held_.size() + (heldDeleteAll_ ? 1 : 0) == 1;
    bool written = single ? writeHeld()
                          : db_->exec("BEGIN IMMEDIATE", error) == SQLITE_OK && writeHeld() &&
                                db_->exec("COMMIT", error) == SQLITE_OK;
    if (!written) {
        // Copied before the rollback, which would overwrite these fields if it failed itself.
        const WriteProblem problem = problemOf(db_->failCode, db_->failErrno);
        const std::string detail = db_->failMessage;
        // Autocommit is on when no transaction is open, as after a failed BEGIN, a single
        // statement or a rollback by SQLite itself; ROLLBACK would be an error then.
        if (!sqlite3_get_autocommit(db_->db)) db_->exec("ROLLBACK", error);
        noteWriteProblem(problem, detail);
        return false;
    }
    // Cleared only once the file has everything, so until then reads still find the entries in
    // memory.
    held_.clear();
    heldDeleteAll_ = false;
    noteWritesReachFile();
    return true;
}

bool SqlitePrefsStore::writeHeld() {
    // The deletion goes first: deleteAll empties held_, so whatever is held now was set after it
    // and must survive.
    if (heldDeleteAll_) {
        StatementUse use(db_->removeAll);
        if (!db_->step(db_->removeAll)) return false;
    }
    for (const auto& [key, entry] : held_) {
        if (!writeEntry(key, entry)) return false;
    }
    return true;
}

bool SqlitePrefsStore::writeEntry(std::string_view key, const std::optional<Entry>& entry) {
    if (!entry) {
        StatementUse use(db_->remove);
        bindKey(db_->remove, 1, key);
        // Deleting a key that has no row also ends in SQLITE_DONE and counts as written.
        return db_->step(db_->remove);
    }
    sqlite3_stmt* upsert = db_->upsert;
    StatementUse use(upsert);
    bindKey(upsert, 1, key);
    sqlite3_bind_int(upsert, 2, static_cast<int>(entry->index()));
    if (const int* i = std::get_if<int>(&*entry)) {
        sqlite3_bind_int64(upsert, 3, *i);
    } else if (const float* f = std::get_if<float>(&*entry)) {
        // Widening a float to double is exact, so read gets the same float back.
        sqlite3_bind_double(upsert, 3, *f);
    } else {
        const std::string& text = std::get<std::string>(*entry);
        // SQLITE_STATIC makes no copy: the text belongs to entry, which outlives the step, and the
        // binding is cleared on return.
        sqlite3_bind_text(upsert, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    }
    return db_->step(upsert);
}

void SqlitePrefsStore::setInt(std::string_view key, int value) { put(key, Entry(value)); }
void SqlitePrefsStore::setFloat(std::string_view key, float value) { put(key, Entry(value)); }
void SqlitePrefsStore::setString(std::string_view key, std::string_view value) {
    put(key, Entry(std::string(value)));
}
void SqlitePrefsStore::deleteKey(std::string_view key) { put(key, std::nullopt); }

void SqlitePrefsStore::deleteAll() {
    std::lock_guard lock(mutex_);
    // Earlier held changes are pointless once everything goes. If the file takes no writes, the
    // flag hides its rows from reads until a flush succeeds.
    held_.clear();
    heldDeleteAll_ = true;
    if (writable_) flushHeld();
}

// Gives three answers: an entry with a value is pending, one without is deleted, and null means
// the file has to be asked. After a held delete-all, keys not set since then share the static
// empty entry. The pointer lasts until held_ changes.
const std::optional<SqlitePrefsStore::Entry>* SqlitePrefsStore::held(std::string_view key) const {
    static const std::optional<Entry> removed;
    if (const auto it = held_.find(key); it != held_.end()) return &it->second;
    return heldDeleteAll_ ? &removed : nullptr;
}

// The entry when it exists with type T: held in memory, else in the file.
template <class T>
std::optional<T> SqlitePrefsStore::read(std::string_view key) const {
    if (const auto* entry = held(key)) {
        if (*entry) {
            if (const T* value = std::get_if<T>(&**entry)) return *value;
        }
        // A held entry settles the matter even if it is deleted or of another type; the older row
        // in the file must not be consulted.
        return std::nullopt;
    }
    if (!db_) return std::nullopt;
    sqlite3_stmt* select = db_->select;
    StatementUse use(select);
    bindKey(select, 1, key);
    constexpr int kind = static_cast<int>(std::is_same_v<T, int>     ? Kind::Int
                                          : std::is_same_v<T, float> ? Kind::Float
                                                                     : Kind::String);
    // The kind is compared first because SQLite's column functions convert: the text "12" would
    // otherwise read as the int 12. A failed step also ends here and gives the caller's fallback.
    if (sqlite3_step(select) != SQLITE_ROW || sqlite3_column_int(select, 0) != kind) return std::nullopt;
    if constexpr (std::is_same_v<T, int>) {
        return static_cast<int>(sqlite3_column_int64(select, 1));
    } else if constexpr (std::is_same_v<T, float>) {
        return static_cast<float>(sqlite3_column_double(select, 1));
    } else {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(select, 1));
        // Copied at once, since SQLite's text pointer is no longer valid after the reset on
        // return. The byte count keeps embedded null characters.
        return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(select, 1))) : std::string();
    }
}

int SqlitePrefsStore::getInt(std::string_view key, int fallback) const {
    std::lock_guard lock(mutex_);
    return read<int>(key).value_or(fallback);
}

float SqlitePrefsStore::getFloat(std::string_view key, float fallback) const {
    std::lock_guard lock(mutex_);
    return read<float>(key).value_or(fallback);
}

std::string SqlitePrefsStore::getString(std::string_view key, std::string_view fallback) const {
    std::lock_guard lock(mutex_);
    auto value = read<std::string>(key);
    return value ? std::move(*value) : std::string(fallback);
}

bool SqlitePrefsStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // A deleted key can still be in held_, so it is the value inside that counts, not the presence
    // of an entry.
    if (const auto* entry = held(key)) return entry->has_value();
    if (!db_) return false;
    StatementUse use(db_->exists);
    bindKey(db_->exists, 1, key);
    return sqlite3_step(db_->exists) == SQLITE_ROW;
}

void SqlitePrefsStore::save() {
    std::lock_guard lock(mutex_);
    // The order matters: the file must accept writes before held entries can go in, and they must
    // be committed before the journal is folded.
    if (!retryWritable() || !flushHeld()) return;
    // Passive costs no wait; only a reader on an older snapshot keeps it from finishing.
    int logFrames = 0, checkpointed = 0;
    int rc = sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logFrames, &checkpointed);
    // A passive checkpoint can succeed without copying everything. With 12 frames in the journal
    // and 9 copied, the full one runs and waits for readers up to the busy timeout.
    if (rc == SQLITE_OK && checkpointed != logFrames)
        rc = sqlite3_wal_checkpoint_v2(db_->db, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &checkpointed);
    if (rc != SQLITE_OK) {
        db_->noteFailure(rc);
        // The entries are already committed to the journal at this point, so nothing goes back
        // into held_; health() shows the problem until a later write or save succeeds.
        noteWriteProblem(problemOf(rc, db_->failErrno), "journal not folded into the file: " + db_->failMessage);
        return;
    }
    // Needed even after flushHeld, which returns early when nothing is held and then leaves an
    // earlier problem standing.
    noteWritesReachFile();
}

}  // namespace engine
