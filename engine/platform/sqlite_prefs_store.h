#pragma once
// The durable preferences store: one SQLite file, every write its own committed
// transaction, so a crash or a kill never loses or half-writes an entry. A file that is not
// a sound store is set aside together with its journal (kept for inspection) and the store
// starts empty. A file that cannot be written (read-only, disk full) is still read; writes
// that did not reach it are kept in memory, seen by every read, and retried at each save.
// `health()` tells the caller which of these happened.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "engine/platform/prefs_store.h"

namespace engine {

class StoreSnapshot;

class SqlitePrefsStore : public PrefsStore {
public:
    // ReadOnly is for looking into a player's store from outside: the file and its journal
    // are never created, changed, moved or checkpointed, and writes stay in memory.
    enum class Access { ReadWrite, ReadOnly };

    explicit SqlitePrefsStore(std::filesystem::path file, Access access = Access::ReadWrite);
    ~SqlitePrefsStore() override;
    SqlitePrefsStore(const SqlitePrefsStore&) = delete;
    SqlitePrefsStore& operator=(const SqlitePrefsStore&) = delete;

    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    // Retries held writes, then folds the journal into the main file, so losing the
    // journal afterwards loses nothing written so far.
    void save() override;
    PrefsHealth health() const override;

    const std::filesystem::path& file() const { return file_; }
    // True when every write so far is in the file.
    bool durable() const;
    // Where a damaged file was moved at open; empty when the file was sound.
    const std::filesystem::path& setAsideFile() const { return setAside_; }

private:
    struct Database;
    using Entry = std::variant<int, float, std::string>;
    enum class Outcome { Ok, Unwritable, Damaged, Unavailable };

    void openStore(bool checkIntegrity);
    Outcome connect(bool checkIntegrity, std::string& error);
    bool setAside(const std::string& damage);
    bool retryWritable();
    void put(std::string_view key, std::optional<Entry> entry);
    bool flushHeld();
    bool writeHeld();
    bool writeEntry(std::string_view key, const std::optional<Entry>& entry);
    void noteWriteProblem(PrefsHealth::WriteProblem problem, const std::string& detail);
    void noteWritesReachFile();
    // The held write of a key: nothing when the file decides, else the entry or its removal.
    const std::optional<Entry>* held(std::string_view key) const;
    template <class T>
    std::optional<T> read(std::string_view key) const;

    std::filesystem::path file_;
    Access access_;
    std::filesystem::path setAside_;
    std::string damage_;
    PrefsHealth::WriteProblem writeProblem_ = PrefsHealth::WriteProblem::None;
    std::string writeDetail_;
    // Statements are reused, so one use at a time even if a helper thread reads.
    mutable std::mutex mutex_;
    // A private copy read in place of a file that cannot be read where it is; outlives db_.
    std::unique_ptr<StoreSnapshot> snapshot_;
    std::unique_ptr<Database> db_;
    bool writable_ = false;
    // Writes not yet in the file, newest per key; a removal is an empty entry.
    std::map<std::string, std::optional<Entry>, std::less<>> held_;
    bool heldDeleteAll_ = false;
};

}  // namespace engine
