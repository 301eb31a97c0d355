#pragma once
// The leaderboard's windows: all time, the current calendar month and the current week (from
// Monday 00:00), in UTC.
#include <array>
#include <cstdint>

namespace vorn::server {

enum class LeaderboardType { AllTime = 0, ThisMonth = 1, ThisWeek = 2 };

// Unix seconds of the start of the window a leaderboard type covers, in UTC
// (weeks start on Monday); 0 for all time.
std::int64_t leaderboardWindowStart(LeaderboardType type, std::int64_t now);

// One window as the stores key it: the type and the start of its period.
struct LeaderboardWindow {
    int board = 0;            // LeaderboardType as stored
    std::int64_t period = 0;  // leaderboardWindowStart

    bool operator==(const LeaderboardWindow&) const = default;
};

LeaderboardWindow leaderboardWindow(LeaderboardType type, std::int64_t now);

// The three windows a score sent at `at` counts in.
std::array<LeaderboardWindow, 3> leaderboardWindowsAt(std::int64_t at);

}  // namespace vorn::server
