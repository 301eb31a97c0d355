#pragma once
// Plain diagnostic lines: information, warning and error, to stderr and to a log
// file in the data dir once one is set. Safe to call from any thread.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    static void info(std::string_view line);
    static void warning(std::string_view line);
    static void error(std::string_view line);
    static void write(LogLevel level, std::string_view line);

    // Appends to this file from now on (its folder is created). Empty path stops file output.
    static void setFile(const std::string& path);
    // Silences stderr (the file and sinks still receive every line); for noisy tests and tools.
    static void setQuiet(bool quiet);

    using Sink = std::function<void(LogLevel, std::string_view)>;
    // Returns an id for removeSink. Sinks run on the thread that logs.
    static int addSink(Sink sink);
    static void removeSink(int id);
};

// Collects every line logged while it lives; tests read `lines()` or ask `contains`.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const;
    void clear();

private:
    struct State;
    State* state_;
    int sinkId_;
};

}  // namespace engine
