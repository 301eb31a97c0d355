/*
 * Checks how the data folder and settings file are derived from explicit overrides, environment
 * variables and home-folder defaults, in that order of precedence. A map stands in for the process
 * environment, so the table rows do not depend on the variables of the machine. Each row is
 * resolved once and its paths compared. Separate cases cover pulling the override flags out of an
 * argument list and creating the data folder on disk.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/data_paths.h"
#include "tests/engine/platform/temp_dir.h"

using engine::DataPaths;
using engine::PathOverrides;

namespace {

engine::EnvironmentLookup fakeEnvironment(std::map<std::string, std::string> values) {
    // The lambda owns the map, so the lookup stays valid after this function returns. An unset
    // name gives nullopt while a name set to "" gives an empty string; the row with an empty
    // XDG_CONFIG_HOME relies on that difference.
    return [values = std::move(values)](const char* name) -> std::optional<std::string> {
        auto it = values.find(name);
        if (it == values.end()) return std::nullopt;
        return it->second;
    };
}

struct PathCase {
    const char* name;
    std::map<std::string, std::string> environment;
    PathOverrides overrides;
    const char* dataDir;
    const char* settingsFile;
};

class DataPathsResolve : public ::testing::TestWithParam<PathCase> {};

TEST_P(DataPathsResolve, FollowsXdgRulesAndOverrides) {
    const PathCase& c = GetParam();
    const DataPaths paths = DataPaths::resolve(c.overrides, fakeEnvironment(c.environment));
    EXPECT_EQ(paths.dataDir(), std::filesystem::path(c.dataDir));
    EXPECT_EQ(paths.settingsFile(), std::filesystem::path(c.settingsFile));
    EXPECT_EQ(paths.logFile(), std::filesystem::path(c.dataDir) / "vorn.log");
    EXPECT_EQ(paths.prefsFile().parent_path(), std::filesystem::path(c.dataDir));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DataPathsResolve,
    ::testing::Values(
        PathCase{"home", {{"HOME", "/home/ayse"}}, {}, "/home/ayse/.local/share/vorn",
                 "/home/ayse/.config/vorn/settings.json"},
        PathCase{"xdg",
                 {{"HOME", "/home/ayse"}, {"XDG_DATA_HOME", "/data"}, {"XDG_CONFIG_HOME", "/conf"}},
                 {},
                 "/data/vorn",
                 "/conf/vorn/settings.json"},
        PathCase{"relative xdg ignored",
                 {{"HOME", "/h"}, {"XDG_DATA_HOME", "rel/data"}, {"XDG_CONFIG_HOME", ""}},
                 {},
                 "/h/.local/share/vorn",
                 "/h/.config/vorn/settings.json"},
        PathCase{"overrides win",
                 {{"HOME", "/h"}, {"XDG_DATA_HOME", "/data"}},
                 {std::filesystem::path("/tmp/p1"), std::filesystem::path("/tmp/p1.json")},
                 "/tmp/p1",
                 "/tmp/p1.json"}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, so "relative xdg ignored"
        // becomes "relative_xdg_ignored".
        std::string name = info.param.name;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// A flag and its value are consumed together, whether split or joined by '=', and the other
// arguments keep their order. "--configure" begins with "--config" yet must stay, so matching on
// the prefix alone would break this.
TEST(PathOverrides, AreTakenOutOfTheArgumentsInBothForms) {
    std::vector<std::string> rest;
    const PathOverrides overrides = engine::takePathOverrides(
        {"--headless", "--data-dir", "/tmp/d", "--frames", "3", "--config=/tmp/c.json", "--configure"}, &rest);
    EXPECT_EQ(overrides.dataDir, std::filesystem::path("/tmp/d"));
    EXPECT_EQ(overrides.configFile, std::filesystem::path("/tmp/c.json"));
    EXPECT_EQ(rest, (std::vector<std::string>{"--headless", "--frames", "3", "--configure"}));
}

TEST(PathOverrides, AFlagWithoutItsValueIsLeftForTheCaller) {
    std::vector<std::string> rest;
    const PathOverrides overrides = engine::takePathOverrides({"--data-dir=/x", "--config"}, &rest);
    EXPECT_EQ(overrides.dataDir, std::filesystem::path("/x"));
    EXPECT_FALSE(overrides.configFile);
    EXPECT_EQ(rest, (std::vector<std::string>{"--config"}));
}

TEST(DataPaths, EnsureDataDirCreatesTheFolder) {
    vorn_test::TempDir dir;
    PathOverrides overrides;
    // Neither "a" nor "b" exists yet, so creating just the last folder would fail.
    overrides.dataDir = dir / "a" / "b";
    const DataPaths paths = DataPaths::resolve(overrides);
    EXPECT_TRUE(paths.ensureDataDir());
    EXPECT_TRUE(std::filesystem::is_directory(dir / "a" / "b"));
}

}  // namespace
