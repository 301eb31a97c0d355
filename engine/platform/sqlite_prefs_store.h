#pragma once
// The durable preferences store: one SQLite file, every write its own committed
// transaction, so a crash or a kill never loses or half-writes an entry. A file that
// cannot be opened as a store is moved aside (kept for inspection) and the store
// starts empty.
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/platform/prefs_store.h"

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqlitePrefsStore : public PrefsStore {
public:
    explicit SqlitePrefsStore(std::filesystem::path file);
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
    void save() override;

    const std::filesystem::path& file() const { return file_; }
    // False when even a fresh file could not be made and entries live in memory only.
    bool durable() const { return durable_; }
    // Where a damaged file was moved at open; empty when the file was sound.
    const std::filesystem::path& setAsideFile() const { return setAside_; }

private:
    enum class Kind { Int = 0, Float = 1, String = 2 };
    enum class OpenOutcome { Ok, Damaged, Unavailable };

    OpenOutcome openAt(const std::string& target, std::string& error);
    void closeDatabase();
    void setAside(const std::string& reason);
    void prepareStatements();
    // Steps a write statement to completion; logs and returns false on failure.
    bool runWrite(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    sqlite3_stmt* lookup(std::string_view key, Kind kind) const;

    std::filesystem::path file_;
    std::filesystem::path setAside_;
    bool durable_ = true;
    // Statements are reused, so one use at a time even if a helper thread reads.
    mutable std::mutex mutex_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* exists_ = nullptr;
    sqlite3_stmt* remove_ = nullptr;
    sqlite3_stmt* removeAll_ = nullptr;
};

}  // namespace engine
