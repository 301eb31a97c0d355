#pragma once
// The event files of the analytics stand-ins in the data dir, one JSON line per event:
//   <dir>/analytics/analytics-events.jsonl   the analytics service (and user properties)
//   <dir>/analytics/social-events.jsonl      the social app-event channel
//   <dir>/analytics/crash-reports.jsonl      the crash-report service
// Until a data dir is set, events reach only the sinks tests add.
#include <filesystem>

namespace services {

class AnalyticsFiles {
public:
    // Replaces the files of an earlier call.
    static void setDataDir(const std::filesystem::path& dataDir);
    static void close();
};

}  // namespace services
