/*
 * Works out the data folder and the settings file from command-line overrides, XDG variables and
 * the home folder. The two flags are first taken out of the arguments; resolve then turns them
 * into paths and asks the environment only for a place that has no override. Resolving creates
 * nothing on disk, so ensureDataDir has to succeed before files are written to the data folder.
 */
#include "engine/platform/data_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <system_error>

#include "engine/core/log.h"

namespace engine {
namespace {

// An empty HOME counts as unset; the user's passwd entry comes next and the working directory
// last.
std::filesystem::path homeDir(const EnvironmentLookup& environment) {
    if (auto home = environment("HOME"); home && !home->empty()) return *home;
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir) return entry->pw_dir;
    return std::filesystem::current_path();
}

std::filesystem::path xdgBase(const EnvironmentLookup& environment, const char* variable,
                              const std::filesystem::path& fallbackUnderHome) {
    if (auto value = environment(variable); value && !value->empty()) {
        std::filesystem::path path(*value);
        if (path.is_absolute()) return path;
    }
    return homeDir(environment) / fallbackUnderHome;
}

}  // namespace

PathOverrides takePathOverrides(const std::vector<std::string>& arguments, std::vector<std::string>* rest) {
    PathOverrides overrides;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        std::optional<std::filesystem::path>* target = nullptr;
        std::string flag;
        if (argument.rfind("--data-dir", 0) == 0) {
            target = &overrides.dataDir;
            flag = "--data-dir";
        } else if (argument.rfind("--config", 0) == 0) {
            target = &overrides.configFile;
            flag = "--config";
        }
        // The prefix tests also match longer words, so the character after the flag decides:
        // "--data-dir=/tmp/a" gives "/tmp/a", while "--data-dirs" fits neither form and goes to
        // rest.
        if (target && argument.size() > flag.size() && argument[flag.size()] == '=') {
            *target = argument.substr(flag.size() + 1);
        } else if (target && argument == flag && i + 1 < arguments.size()) {
            *target = arguments[++i];
        } else if (rest) {
            rest->push_back(argument);
        }
    }
    return overrides;
}

DataPaths DataPaths::resolve(const PathOverrides& overrides, const EnvironmentLookup& environment) {
    DataPaths paths;
    paths.dataDir_ = overrides.dataDir ? *overrides.dataDir
                                       : xdgBase(environment, "XDG_DATA_HOME", ".local/share") / "vorn";
    paths.settingsFile_ = overrides.configFile
                              ? *overrides.configFile
                              : xdgBase(environment, "XDG_CONFIG_HOME", ".config") / "vorn" / "settings.json";
    return paths;
}

bool DataPaths::ensureDataDir() const {
    std::error_code ec;
    // A folder that already exists is no error here, so repeated calls succeed.
    std::filesystem::create_directories(dataDir_, ec);
    if (ec) {
        Log::error("cannot create the data folder " + dataDir_.string() + ": " + ec.message());
        return false;
    }
    return true;
}

}  // namespace engine
