// Settings precedence and the leaderboard's time windows.
#include <gtest/gtest.h>

#include <fstream>

#include "server/game_api.h"
#include "server/server_settings.h"
#include "server_process.h"

namespace vorn::server::testing {
namespace {

TEST(ServerSettings, CommandLineOverridesSettingsFile) {
    TempDir dir;
    auto file = dir.path() / "settings.json";
    std::ofstream(file) << R"({"port": 9000, "threads": 3, "db_path": "a.db",
                              "requiredVersion": 10402, "prm_key": "K", "body_limit": 5000})";
    // "--port" stands before "--config" here, so the file's 9000 must not replace it even though
    // the file is named later. The values given only in the file, such as three threads, have to
    // survive.
    auto line = parseCommandLine({"--port", "0", "--config", file.string(), "--db", "b.db"});
    EXPECT_EQ(line.settings.port, 0);
    EXPECT_EQ(line.settings.threads, 3);
    EXPECT_EQ(line.settings.dbPath, "b.db");
    EXPECT_EQ(line.settings.requiredVersion, 10402);
    EXPECT_EQ(line.settings.prmKey, "K");
    EXPECT_EQ(line.settings.bodyLimit, 5000u);
    EXPECT_TRUE(parseCommandLine({"--help"}).showHelp);
}

TEST(ServerSettings, RefusesBadInput) {
    TempDir dir;
    auto wrongType = dir.path() / "wrong.json";
    std::ofstream(wrongType) << R"({"port": "eighty"})";
    auto noKeepAlive = dir.path() / "keepalive.json";
    std::ofstream(noKeepAlive) << R"({"keep_alive_max_count": 0})";
    // Each row breaks one rule: an unknown option, a missing value, trailing characters after a
    // number, a port above 65535, no workers, a certificate without its key, a missing file, a
    // value of the wrong type and a zero keep-alive count.
    const std::vector<std::vector<std::string>> bad = {
        {"--nope"},
        {"--port"},
        {"--port", "80x"},
        {"--port", "70000"},
        {"--threads", "0"},
        {"--cert", "c.pem"},
        {"--config", (dir.path() / "missing.json").string()},
        {"--config", wrongType.string()},
        {"--config", noKeepAlive.string()},
    };
    for (const auto& args : bad) EXPECT_THROW(parseCommandLine(args), std::runtime_error) << args[0];
}

TEST(LeaderboardWindow, StartsAtMonthAndMondayInUtc) {
    // 2026-12-23 15:30:00 UTC is a Wednesday.
    const std::int64_t wednesday = 1798039800;
    EXPECT_EQ(leaderboardWindowStart(LeaderboardType::AllTime, wednesday), 0);
    // The start is 22 days and 15.5 hours earlier: 1798039800 - 1956600 = 1796083200.
    EXPECT_EQ(leaderboardWindowStart(LeaderboardType::ThisMonth, wednesday), 1796083200);  // 12-01
    // Monday is two days and 15.5 hours back: 1798039800 - 228600 = 1797811200.
    EXPECT_EQ(leaderboardWindowStart(LeaderboardType::ThisWeek, wednesday), 1797811200);   // 12-21
    // A week that began in the previous month, and a Monday itself.
    const std::int64_t thursday = 1796256000;  // 2026-12-03 00:00 UTC
    // Three days back, 259200 seconds, crosses into November: the week window is not cut off at
    // the start of the month.
    EXPECT_EQ(leaderboardWindowStart(LeaderboardType::ThisWeek, thursday), 1795996800);      // 11-30
    // Midnight on Monday already belongs to the new week, so the start is the moment itself and
    // not seven days earlier.
    EXPECT_EQ(leaderboardWindowStart(LeaderboardType::ThisWeek, 1797811200), 1797811200);
}

}  // namespace
}  // namespace vorn::server::testing
