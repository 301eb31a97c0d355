/*
 * Formats each log line once per output under one mutex and sends it to stderr, an optional
 * append-mode file and registered callbacks. The three level helpers funnel into `write`, and the
 * setters change the shared state it reads. `LogCapture` is built on the same callback list: it
 * registers a sink that appends to its own list, guarded by a second mutex.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <filesystem>
#include <map>
#include <mutex>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    std::FILE* file = nullptr;
    bool quiet = false;
    int nextSinkId = 1;
    std::map<int, Log::Sink> sinks;
};

LogState& state() {
    // Built on first use, so logging also works from other static initialisers.
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace

void Log::info(std::string_view line) { write(LogLevel::Info, line); }
void Log::warning(std::string_view line) { write(LogLevel::Warning, line); }
void Log::error(std::string_view line) { write(LogLevel::Error, line); }

void Log::write(LogLevel level, std::string_view line) {
    auto& s = state();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        // A string_view need not end in a null, so the length goes to `%.*s` as its int precision.
        const int len = static_cast<int>(line.size());
        if (!s.quiet) std::fprintf(stderr, "[%s] %.*s\n", levelName(level), len, line.data());
        if (s.file) {
            std::fprintf(s.file, "[%s] %.*s\n", levelName(level), len, line.data());
            // Flushed per line so that the last lines reach the file even if the process dies.
            std::fflush(s.file);
        }
        sinks = s.sinks;
    }
    // Outside the lock, so a sink may log or remove itself.
    for (auto& [id, sink] : sinks) sink(level, line);
}

void Log::setFile(const std::string& path) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // Cleared before the early return, so `write` never sees the closed file.
    s.file = nullptr;
    if (path.empty()) return;
    std::error_code ec;
    // The error_code overload keeps a failure from throwing; if the open then fails, `file` is
    // null and file output stays off.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    s.file = std::fopen(path.c_str(), "a");
}

void Log::setQuiet(bool quiet) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

int Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    // Ids only count up, so a removed id is not handed to a later sink.
    const int id = s.nextSinkId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Log::removeSink(int id) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

struct LogCapture::State {
    mutable std::mutex mutex;
    std::vector<std::string> lines;
};

LogCapture::LogCapture() : state_(new State) {
    State* st = state_;
    sinkId_ = Log::addSink([st](LogLevel, std::string_view line) {
        std::lock_guard lock(st->mutex);
        st->lines.emplace_back(line);
    });
}

LogCapture::~LogCapture() {
    Log::removeSink(sinkId_);
    delete state_;
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool LogCapture::contains(std::string_view fragment) const {
    std::lock_guard lock(state_->mutex);
    for (const auto& l : state_->lines)
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

void LogCapture::clear() {
    std::lock_guard lock(state_->mutex);
    state_->lines.clear();
}

}  // namespace engine
