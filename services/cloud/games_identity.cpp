/*
 * Settles who the player is from the settings and, for what they leave blank, from a small JSON
 * file. The file is not touched when the settings give both values. Otherwise an existing file is
 * read and checked, or a new identity is made up and saved before it is used, so a later run finds
 * the same one.
 */
#include "services/cloud/games_identity.h"

#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/settings.h"

namespace services {

namespace {

namespace fs = std::filesystem;

std::string randomHex(int digits) {
    std::random_device source;
    static const char* hex = "0123456789abcdef";
    std::string text;
    for (int i = 0; i < digits; ++i) text += hex[source() % 16];
    return text;
}

GamesIdentity freshIdentity() {
    const std::string id = randomHex(32);
    // An id starting "3fa9c1" gives "local-3fa9c1..." and the name "Player 3fa9c1".
    return {"local-" + id, "Player " + id.substr(0, 6)};
}

std::optional<GamesIdentity> readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, false);
    // Parsing runs with exceptions off, so bad text arrives here as a discarded value. Each
    // contains() must come before its lookup, because indexing a const object with a missing key
    // is undefined.
    if (!in || json.is_discarded() || !json.is_object() || !json.contains("playerId") || !json["playerId"].is_string() ||
        !json.contains("displayName") || !json["displayName"].is_string() ||
        json["playerId"].get<std::string>().empty()) {
        engine::Log::error("games identity file is not usable: " + file.string());
        return std::nullopt;
    }
    return GamesIdentity{json["playerId"].get<std::string>(), json["displayName"].get<std::string>()};
}

// Written beside and moved in place, so a crash never leaves half an identity.
bool writeFile(const fs::path& file, const GamesIdentity& identity) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    const fs::path temporary = file.string() + ".tmp";
    {
        // The inner scope closes the stream, and so flushes it, before the rename.
        std::ofstream out(temporary, std::ios::trunc);
        out << nlohmann::json{{"playerId", identity.playerId}, {"displayName", identity.displayName}}.dump();
        if (!out) {
            engine::Log::error("cannot write the games identity file: " + temporary.string());
            return false;
        }
    }
    fs::rename(temporary, file, ec);
    if (ec) {
        engine::Log::error("cannot write the games identity file: " + file.string() + ": " + ec.message());
        // Logged first, because this call overwrites the error code.
        fs::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace

std::optional<GamesIdentity> GamesIdentity::forInstall(const engine::Settings& settings, const fs::path& file) {
    GamesIdentity identity{settings.getString("games.playerId"), settings.getString("games.displayName")};
    if (!identity.playerId.empty() && !identity.displayName.empty()) return identity;

    std::optional<GamesIdentity> kept;
    if (fs::exists(file)) {
        kept = readFile(file);
        // A damaged file is left as it is; replacing it would silently give the player a new id.
        if (!kept) return std::nullopt;
    } else {
        kept = freshIdentity();
        if (!writeFile(file, *kept)) return std::nullopt;
    }
    // Each value is filled separately, so an id from the settings can be paired with a name from
    // the file.
    if (identity.playerId.empty()) identity.playerId = kept->playerId;
    if (identity.displayName.empty()) identity.displayName = kept->displayName;
    return identity;
}

}  // namespace services
