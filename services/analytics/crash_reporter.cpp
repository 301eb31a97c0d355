/*
 * Turns log lines, non-fatal reports and crashes into named events stamped with the current time,
 * and hands them to the sinks held in one shared state. Crashes arrive by a direct `recordCrash`,
 * by an engine error line that the log sink added in `install` picks out, or by the terminate
 * handler set there. The last two also end in `recordCrash`, whose flag keeps an error logged
 * during the write from starting another crash.
 */
#include "services/analytics/crash_reporter.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace services {

namespace {

struct State {
    bool installed = false;
    CrashLogLevel level = CrashLogLevel::Info;
    SinkList sinks;
    bool recording = false;  // a crash being written may log; that line is not another crash
};

State& state() {
    static State s;
    return s;
}

void write(std::string name, EventParams params) {
    state().sinks.write({std::move(name), std::move(params), std::nullopt, std::chrono::system_clock::now()});
}

// The engine's line for an exception it caught at a hook, callback, routine or system boundary
// ("update failed on 'X': ...", "frame system failed: ...", "routine on 'X' stopped by an error").
bool isUncaughtReport(std::string_view line) {
    // The leading space counts: "frame system failed: x" matches, while "failed to open x" does
    // not.
    return line.find(" failed") != std::string_view::npos || line.find("stopped by an error") != std::string_view::npos;
}

}  // namespace

void CrashReporter::install() {
    // A second pass would add the log sink again and record each matching line twice.
    if (state().installed) return;
    state().installed = true;
    engine::Log::addSink([](engine::LogLevel level, std::string_view line) {
        if (level == engine::LogLevel::Error && isUncaughtReport(line) && !state().recording) recordCrash(line);
    });
    // A terminate handler is a plain function pointer, so its lambda cannot capture; a static is
    // still within its reach.
    static const std::terminate_handler previous = std::get_terminate();
    std::set_terminate([] {
        std::string what = "terminated";
        if (std::exception_ptr current = std::current_exception()) {
            try {
                std::rethrow_exception(current);
            } catch (const std::exception& e) {
                what = e.what();
            } catch (...) {
                what = "unknown exception";
            }
        }
        recordCrash(what);
        if (previous) previous();
        // A terminate handler must not return, so the process ends here even if the previous
        // handler comes back.
        std::abort();
    });
}

bool CrashReporter::installed() { return state().installed; }

void CrashReporter::setLogLevel(CrashLogLevel level) { state().level = level; }
CrashLogLevel CrashReporter::logLevel() { return state().level; }

void CrashReporter::log(std::string_view line) { write("crash_log", {{"line", std::string(line)}}); }

void CrashReporter::recordNonFatal(std::string_view type, std::string_view message) {
    write("crash_non_fatal", {{"type", std::string(type)}, {"message", std::string(message)}});
}

void CrashReporter::recordCrash(std::string_view description) {
    state().recording = true;
    write("crash", {{"description", std::string(description)}});
    state().recording = false;
}

void CrashReporter::addSink(std::shared_ptr<EventSink> sink) { state().sinks.add(std::move(sink)); }
void CrashReporter::removeSink(const std::shared_ptr<EventSink>& sink) { state().sinks.remove(sink); }

}  // namespace services
