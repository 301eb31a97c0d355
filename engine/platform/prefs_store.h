#pragma once
// The platform's key-value preferences store. Typed entries (int, float, string) by key;
// reading an entry as another type than it was written gives the fallback. The game reaches
// the process-wide store through `current()`; the app installs the durable one at start-up,
// tests install a fresh in-memory or file-backed one.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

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
    // Makes everything written so far durable now.
    virtual void save() = 0;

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
