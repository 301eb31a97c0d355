#pragma once
// The encrypted key-value store every persistent entry goes through. Each entry is kept in
// the platform store under the envelope of its key name, with the envelope of its value's
// text; what this run has read or written is also kept decrypted in memory, so the large
// documents are decrypted once per run. Main thread only.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vorn {

class SecuredPlayerPrefs {
public:
    static void SetInt(std::string_view key, int value);
    // 0 when the key is neither cached nor stored, or its value does not read as an integer.
    static int GetInt(std::string_view key);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key);
    static void SetString(std::string_view key, std::string_view value);
    // The empty text when absent; that empty text is then cached, so `HasKey` turns true.
    static std::string GetString(std::string_view key);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    // Empties the caches and the whole platform store, clear-text device settings included.
    static void DeleteAll();
    static void Save();

    // Update the cache only; for entries already written to the store in encrypted form.
    static void SetIntDict(std::string_view key, int value);
    static void SetFloatDict(std::string_view key, float value);
    static void SetStringDict(std::string_view key, std::string_view value);

    // The stored value of a key as it is in the platform store (an envelope, or whatever a
    // damaged file left), or nothing when the store has no such entry.
    static std::optional<std::string> storedValue(std::string_view key);
    // True when the platform store has no entry for the key or it holds an empty text: an
    // empty `GetString` from anything else is a value that did not decrypt.
    static bool StoresNothing(std::string_view key);
    // Copies the stored value of a key, as it is, to the key followed by "_damaged", so a
    // value that cannot be read survives whatever is written under the key later. Returns
    // that key.
    static std::string KeepAside(std::string_view key);

    // The stored form of a key name: its envelope.
    static std::string storedKey(std::string_view key);
    // Integers and floats as they are written: decimal, and the general format with at most
    // 7 significant digits in the invariant culture.
    static std::string intText(int value);
    static std::string floatText(float value);

    // Forgets everything cached, as a new run of the program would.
    static void resetCaches();

private:
    template <class T>
    using Cache = std::map<std::string, T, std::less<>>;
    static Cache<int> intValues;
    static Cache<float> floatValues;
    static Cache<std::string> stringValues;
};

}  // namespace vorn
