/*
 * Keeps ints, floats and strings as encrypted text under encrypted names, with an in-memory cache
 * per type in front of the preferences store. Setters write both the cache and the store. Getters
 * answer from the cache first, and otherwise decrypt and parse the stored text and remember the
 * result. Setters do not call the store's save; that is left to Save.
 */
#include "base/secured_player_prefs.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "base/encryption.h"
#include "engine/core/reset_registry.h"
#include "engine/platform/prefs_store.h"

namespace vorn {

// The three caches are independent: a key can be in several at once, and a setter touches only the
// one of its own type.
SecuredPlayerPrefs::Cache<int> SecuredPlayerPrefs::intValues;
SecuredPlayerPrefs::Cache<float> SecuredPlayerPrefs::floatValues;
SecuredPlayerPrefs::Cache<std::string> SecuredPlayerPrefs::stringValues;

namespace {

// Looks the key up as a string_view, so a std::string is built only for a new entry.
template <class T>
void put(std::map<std::string, T, std::less<>>& cache, std::string_view key, T value) {
    const auto it = cache.find(key);
    if (it != cache.end()) {
        it->second = std::move(value);
    } else {
        cache.emplace(std::string(key), std::move(value));
    }
}

// The casts are needed because std::isspace is undefined for negative char values.
std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// from_chars accepts neither leading blanks nor a plus sign, so both are removed first. The whole
// text must be a number that fits: " +42 " gives 42, while "42x" and "99999999999" give 0.
int parseInt(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return (result.ec == std::errc() && result.ptr == text.data() + text.size()) ? value : 0;
}

// Same rules as parseInt. from_chars also reads "NaN", "Infinity" and "-Infinity", so the special
// texts of floatText come back as written.
float parseFloat(std::string_view text) {
    text = trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return (result.ec == std::errc() && result.ptr == text.data() + text.size()) ? value : 0.0f;
}

// The stored value text of a key, decrypted; nothing when the store has no such entry.
std::optional<std::string> storedText(std::string_view key) {
    auto& store = engine::PrefsStore::current();
    const std::string stored = SecuredPlayerPrefs::storedKey(key);
    if (!store.hasKey(stored)) return std::nullopt;
    return Encryption::Decrypt(store.getString(stored));
}

void store(std::string_view key, std::string_view text) {
    engine::PrefsStore::current().setString(SecuredPlayerPrefs::storedKey(key), Encryption::Encrypt(text));
}

}  // namespace

// Entries are found again by this encrypted name, so Encrypt has to return the same text for the
// same key every time.
std::string SecuredPlayerPrefs::storedKey(std::string_view key) { return Encryption::Encrypt(key); }

std::optional<std::string> SecuredPlayerPrefs::storedValue(std::string_view key) {
    auto& store = engine::PrefsStore::current();
    const std::string stored = storedKey(key);
    if (!store.hasKey(stored)) return std::nullopt;
    return store.getString(stored);
}

// Looks only at the store: a value that is present just in a cache does not count.
bool SecuredPlayerPrefs::StoresNothing(std::string_view key) {
    const auto value = storedValue(key);
    return !value || value->empty() || *value == Encryption::Encrypt("");
}

// Copies the stored text without decrypting it, so it is kept exactly even if it cannot be read.
// The original stays, an earlier copy is overwritten, and the new name is returned even when there
// was nothing to copy.
std::string SecuredPlayerPrefs::KeepAside(std::string_view key) {
    const std::string aside = std::string(key) + "_damaged";
    if (const auto value = storedValue(key)) engine::PrefsStore::current().setString(storedKey(aside), *value);
    return aside;
}

std::string SecuredPlayerPrefs::intText(int value) { return std::to_string(value); }

std::string SecuredPlayerPrefs::floatText(float value) {
    // to_chars would spell these "nan" and "inf", so they are written out before it is reached.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // The C locale's digits whatever the process locale is, exponent as "E+08".
    char buffer[32];
    // Seven significant digits can lose precision: 16777216 becomes "1.677722E+07" and reads back
    // as 16777220, while the cache still holds the exact value.
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 7).ptr;
    std::string text(buffer, end);
    for (char& c : text) {
        if (c == 'e') c = 'E';
    }
    return text;
}

void SecuredPlayerPrefs::SetInt(std::string_view key, int value) {
    put(intValues, key, value);
    store(key, intText(value));
}

int SecuredPlayerPrefs::GetInt(std::string_view key) {
    if (const auto it = intValues.find(key); it != intValues.end()) return it->second;
    const auto text = storedText(key);
    // An absent key is not cached, so asking for it does not make HasKey true.
    if (!text) return 0;
    const int value = parseInt(*text);
    // Text that does not parse is cached as 0 as well, so it is not decrypted again on the next
    // call.
    put(intValues, key, value);
    return value;
}

void SecuredPlayerPrefs::SetFloat(std::string_view key, float value) {
    put(floatValues, key, value);
    store(key, floatText(value));
}

float SecuredPlayerPrefs::GetFloat(std::string_view key) {
    if (const auto it = floatValues.find(key); it != floatValues.end()) return it->second;
    const auto text = storedText(key);
    if (!text) return 0.0f;
    const float value = parseFloat(*text);
    put(floatValues, key, value);
    return value;
}

void SecuredPlayerPrefs::SetString(std::string_view key, std::string_view value) {
    put(stringValues, key, std::string(value));
    store(key, value);
}

std::string SecuredPlayerPrefs::GetString(std::string_view key) {
    if (const auto it = stringValues.find(key); it != stringValues.end()) return it->second;
    std::string value = storedText(key).value_or(std::string());
    put(stringValues, key, value);
    return value;
}

// The caches count too, so a key set only through the Dict setters is reported as present.
bool SecuredPlayerPrefs::HasKey(std::string_view key) {
    if (intValues.contains(key) || floatValues.contains(key) || stringValues.contains(key)) return true;
    return engine::PrefsStore::current().hasKey(storedKey(key));
}

// The key must leave all three caches, or a getter would go on returning the old value.
void SecuredPlayerPrefs::DeleteKey(std::string_view key) {
    if (const auto it = intValues.find(key); it != intValues.end()) intValues.erase(it);
    if (const auto it = floatValues.find(key); it != floatValues.end()) floatValues.erase(it);
    if (const auto it = stringValues.find(key); it != stringValues.end()) stringValues.erase(it);
    engine::PrefsStore::current().deleteKey(storedKey(key));
}

void SecuredPlayerPrefs::DeleteAll() {
    resetCaches();
    engine::PrefsStore::current().deleteAll();
}

void SecuredPlayerPrefs::Save() { engine::PrefsStore::current().save(); }

// The Dict setters change the cache alone: getters see the value, but it is never written to the
// store and is gone after resetCaches.
void SecuredPlayerPrefs::SetIntDict(std::string_view key, int value) { put(intValues, key, value); }
void SecuredPlayerPrefs::SetFloatDict(std::string_view key, float value) { put(floatValues, key, value); }
void SecuredPlayerPrefs::SetStringDict(std::string_view key, std::string_view value) {
    put(stringValues, key, std::string(value));
}

// Leaves the store untouched, so the next read of a key decrypts its stored text again.
void SecuredPlayerPrefs::resetCaches() {
    intValues.clear();
    floatValues.clear();
    stringValues.clear();
}

namespace {
// The variable exists only so that the registration runs during static initialisation; the caches
// are cleared when the registered function is called.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("SecuredPlayerPrefs", [] { SecuredPlayerPrefs::resetCaches(); });
}  // namespace

}  // namespace vorn
