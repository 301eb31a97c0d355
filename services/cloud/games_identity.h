#pragma once
// Who this install is to the games service: a stable player id and a display name.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {
class Settings;
}

namespace services {

struct GamesIdentity {
    std::string playerId;
    std::string displayName;

    // The settings "games.playerId" and "games.displayName" win; what they leave out comes
    // from `file`, which is written once with a fresh random id and a name made from it.
    // None (with an error line) when the file cannot be read as an identity or written.
    static std::optional<GamesIdentity> forInstall(const engine::Settings& settings, const std::filesystem::path& file);
};

}  // namespace services
