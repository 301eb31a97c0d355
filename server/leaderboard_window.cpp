/*
 * Computes window starts by breaking a time into UTC calendar fields, moving them back to the
 * start of the period and converting them again.
 */
#include "server/leaderboard_window.h"

#include <ctime>

namespace vorn::server {

std::int64_t leaderboardWindowStart(LeaderboardType type, std::int64_t now) {
    if (type == LeaderboardType::AllTime) return 0;
    std::time_t t = static_cast<std::time_t>(now);
    std::tm day{};
    gmtime_r(&t, &day);
    day.tm_hour = day.tm_min = day.tm_sec = 0;
    if (type == LeaderboardType::ThisMonth) {
        day.tm_mday = 1;
    } else {
        // tm_wday counts from Sunday as 0, so Monday (1) gives 0 days back and Sunday gives 6,
        // keeping Sunday in the week that began the Monday before.
        int sinceMonday = (day.tm_wday + 6) % 7;
        day.tm_mday -= sinceMonday;  // timegm normalises a day before the 1st
    }
    return static_cast<std::int64_t>(timegm(&day));
}

LeaderboardWindow leaderboardWindow(LeaderboardType type, std::int64_t now) {
    return LeaderboardWindow{static_cast<int>(type), leaderboardWindowStart(type, now)};
}

std::array<LeaderboardWindow, 3> leaderboardWindowsAt(std::int64_t at) {
    return {leaderboardWindow(LeaderboardType::AllTime, at),
            leaderboardWindow(LeaderboardType::ThisMonth, at),
            leaderboardWindow(LeaderboardType::ThisWeek, at)};
}

}  // namespace vorn::server
