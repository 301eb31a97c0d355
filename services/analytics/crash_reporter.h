#pragma once
// The stand-in of the crash-report service that comes with the analytics service: log lines,
// non-fatal exception reports and crashes, each written to its sinks as an event
// ("crash_log", "crash_non_fatal", "crash"). Once installed it also records, as crashes,
// the errors the engine logs when a hook, callback or frame system let an exception out, and
// exceptions that end the process.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "services/analytics/event_sink.h"

namespace services {

enum class CrashLogLevel { Info, Debug };

// What the crash-report test raises and leaves uncaught.
class CrashTestException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CrashReporter {
public:
    static void install();
    static bool installed();

    static void setLogLevel(CrashLogLevel level);
    static CrashLogLevel logLevel();
    static void log(std::string_view line);
    static void recordNonFatal(std::string_view type, std::string_view message);
    static void recordCrash(std::string_view description);

    static void addSink(std::shared_ptr<EventSink> sink);
    static void removeSink(const std::shared_ptr<EventSink>& sink);
};

}  // namespace services
