/*
 * Holds the process-wide preferences store and implements the in-memory one. The slot starts with
 * a memory store and is never left empty, so callers of current() need no null check. Memory
 * entries are variants, and a getter answers only when the stored alternative is its own type.
 */
#include "engine/platform/prefs_store.h"

#include "engine/core/reset_registry.h"

namespace engine {
namespace {

// Built on first use, so static initialisers elsewhere can already ask for the store.
std::unique_ptr<PrefsStore>& slot() {
    static std::unique_ptr<PrefsStore> store = std::make_unique<MemoryPrefsStore>();
    return store;
}

}  // namespace

PrefsStore& PrefsStore::current() { return *slot(); }

std::unique_ptr<PrefsStore> PrefsStore::setCurrent(std::unique_ptr<PrefsStore> store) {
    if (!store) store = std::make_unique<MemoryPrefsStore>();
    // After the swap the old store belongs to the caller; once it is destroyed, references taken
    // earlier from current() dangle.
    std::swap(slot(), store);
    return store;
}

void MemoryPrefsStore::setInt(std::string_view key, int value) { entries_[std::string(key)] = value; }
void MemoryPrefsStore::setFloat(std::string_view key, float value) { entries_[std::string(key)] = value; }
void MemoryPrefsStore::setString(std::string_view key, std::string_view value) {
    entries_[std::string(key)] = std::string(value);
}

int MemoryPrefsStore::getInt(std::string_view key, int fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    // No conversion takes place: an entry set as int 1 gives getFloat its fallback.
    if (auto v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float MemoryPrefsStore::getFloat(std::string_view key, float fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return fallback;
    if (auto v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string MemoryPrefsStore::getString(std::string_view key, std::string_view fallback) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(fallback);
    if (auto v = std::get_if<std::string>(&it->second)) return *v;
    return std::string(fallback);
}

bool MemoryPrefsStore::hasKey(std::string_view key) const { return entries_.find(key) != entries_.end(); }
void MemoryPrefsStore::deleteKey(std::string_view key) {
    // The transparent comparator lets find take the view directly, and erasing by iterator then
    // needs no temporary string.
    auto it = entries_.find(key);
    if (it != entries_.end()) entries_.erase(it);
}
void MemoryPrefsStore::deleteAll() { entries_.clear(); }

// Registered during static initialisation; the reset installs a new, empty memory store.
[[maybe_unused]] const bool kReset = ResetRegistry::add("PrefsStore", [] { PrefsStore::setCurrent(nullptr); });

}  // namespace engine
