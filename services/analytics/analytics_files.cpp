/*
 * Connects three event channels to their own JSON-lines files below a data folder. Setting a
 * folder first detaches the sinks of an earlier one, then creates new ones and registers them with
 * the services.
 */
#include "services/analytics/analytics_files.h"

#include <memory>

#include "services/analytics/analytics_service.h"
#include "services/analytics/crash_reporter.h"
#include "services/analytics/event_sink.h"
#include "services/analytics/social_service.h"

namespace services {

namespace {

// The pointers are kept because removeSink() takes the same sink that was added.
struct Files {
    std::shared_ptr<EventSink> analytics;
    std::shared_ptr<EventSink> social;
    std::shared_ptr<EventSink> crash;
};

Files& files() {
    static Files f;
    return f;
}

}  // namespace

void AnalyticsFiles::close() {
    Files& f = files();
    AnalyticsService::removeSink(f.analytics);
    SocialService::removeSink(f.social);
    CrashReporter::removeSink(f.crash);
    f = Files{};
}

void AnalyticsFiles::setDataDir(const std::filesystem::path& dataDir) {
    // Detaching first keeps events from going to both the old and the new files.
    close();
    const std::filesystem::path folder = dataDir / "analytics";
    Files& f = files();
    f.analytics = std::make_shared<JsonLinesFileSink>(folder / "analytics-events.jsonl");
    f.social = std::make_shared<JsonLinesFileSink>(folder / "social-events.jsonl");
    f.crash = std::make_shared<JsonLinesFileSink>(folder / "crash-reports.jsonl");
    AnalyticsService::addSink(f.analytics);
    SocialService::addSink(f.social);
    CrashReporter::addSink(f.crash);
}

}  // namespace services
