// store list|get KEY --data-dir DIR [--config FILE]: the entries of a data dir's secure
// store, decrypted. `list` shows every key the game stores that is present, one
// "KEY<TAB>VALUE" line each; `get` prints one value as it is. The store is only read: a
// damaged one is reported and left exactly as it is, for the game to deal with.
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "engine/core/log.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/sqlite_prefs_store.h"
#include "tools/cipher_settings.h"
#include "tools/commands.h"

namespace vorn::tools {
namespace {

const char* const kKnownKeys[] = {
    "ContentsData", "Map",         "Lang",        "Permanent",   "save_slot_0",      "save_slot_1",
    "save_slot_2",  "save_slot_3", "save_slot_4", "gameIdDB",    "userIdDB",         "gamecenterUserId",
    "gamecenterUserName", "playTime",
};

int usage() {
    std::fprintf(stderr, "usage: vorn-tool store list|get KEY --data-dir DIR [--config FILE]\n");
    return 2;
}

// The stored value of a key decrypted; false when it is absent or does not decrypt.
bool readEntry(const engine::PrefsStore& store, const std::string& key, std::string& value, std::string& problem) {
    const std::string storedKey = SecuredPlayerPrefs::storedKey(key);
    if (!store.hasKey(storedKey)) {
        problem = "no entry";
        return false;
    }
    engine::LogCapture log;
    value = Encryption::Decrypt(store.getString(storedKey));
    for (const auto& line : log.lines()) {
        if (line.find("decrypt exeption: ") != std::string::npos) {
            problem = line;
            return false;
        }
    }
    return true;
}

}  // namespace

int runStore(const std::vector<std::string>& args) {
    std::vector<std::string> rest;
    const auto overrides = engine::takePathOverrides(args, &rest);
    const bool list = rest.size() == 1 && rest[0] == "list";
    const bool get = rest.size() == 2 && rest[0] == "get";
    if ((!list && !get) || !overrides.dataDir) return usage();
    engine::Log::setQuiet(true);
    if (!configureCipher(overrides)) return 2;

    const auto file = engine::DataPaths::resolve(overrides).prefsFile();
    if (!std::filesystem::is_regular_file(file)) {
        std::fprintf(stderr, "vorn-tool: no preferences store at %s\n", file.string().c_str());
        return 1;
    }
    const engine::SqlitePrefsStore store(file, engine::SqlitePrefsStore::Access::ReadOnly);
    if (const std::string damage = store.health().damage; !damage.empty()) {
        std::fprintf(stderr, "vorn-tool: %s cannot be read as a preferences store (%s); left as it is\n",
                     file.string().c_str(), damage.c_str());
        return 1;
    }

    std::string value, problem;
    if (get) {
        if (!readEntry(store, rest[1], value, problem)) {
            std::fprintf(stderr, "vorn-tool: %s: %s\n", rest[1].c_str(), problem.c_str());
            return 1;
        }
        std::fwrite(value.data(), 1, value.size(), stdout);
        return 0;
    }
    int unreadable = 0;
    for (const char* key : kKnownKeys) {
        if (readEntry(store, key, value, problem)) {
            std::printf("%s\t%s\n", key, value.c_str());
        } else if (problem != "no entry") {
            std::fprintf(stderr, "vorn-tool: %s: %s\n", key, problem.c_str());
            ++unreadable;
        }
    }
    return unreadable == 0 ? 0 : 1;
}

}  // namespace vorn::tools
