#pragma once
// The platform's key-value preferences store. Typed entries (int, float, string) by key;
// reading an entry as another type than it was written gives the fallback. The game reaches
// the process-wide store through `current()`; the app installs the durable one at start-up,
// tests install a fresh in-memory or file-backed one.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// How a store stands with the file behind it, so the player can be told. A store whose
// writes cannot reach its file keeps them in memory (reads see them) and retries them.
struct PrefsHealth {
    enum class WriteProblem { None, ReadOnly, DiskFull, NoFile, Failed };
    WriteProblem writes = WriteProblem::None;
    // The system's words for the write problem.
    std::string writeDetail;
    // A damaged file found at open was kept under this name and the store started empty.
    std::filesystem::path setAside;
    // What was wrong with that file.
    std::string damage;

    bool writesReachFile() const { return writes == WriteProblem::None; }
};

class PrefsStore {
public:
    virtual ~PrefsStore() = default;

    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual void setString(std::string_view key, std::string_view value) = 0;
    virtual int getInt(std::string_view key, int fallback = 0) const = 0;
    virtual float getFloat(std::string_view key, float fallback = 0.0f) const = 0;
    virtual std::string getString(std::string_view key, std::string_view fallback = {}) const = 0;
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    // Makes everything written so far durable now, retrying writes that have not reached
    // the file yet.
    virtual void save() = 0;
    virtual PrefsHealth health() const { return {}; }

    static PrefsStore& current();
    // Replaces the process-wide store; returns the previous one.
    static std::unique_ptr<PrefsStore> setCurrent(std::unique_ptr<PrefsStore> store);
};

// Keeps entries in memory only: the default until the app installs the durable store.
class MemoryPrefsStore : public PrefsStore {
public:
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setString(std::string_view key, std::string_view value) override;
    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    std::string getString(std::string_view key, std::string_view fallback = {}) const override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void save() override {}

private:
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value, std::less<>> entries_;
};

}  // namespace engine
