/*
 * Keeps events in memory or appends them to a file as JSON, and fans one event out to a list of
 * sinks. A service passes a `RecordedEvent` to its `SinkList`, which calls the sinks in the order
 * they were added. The file sink makes its text in `toJsonLine`, where the overloads of
 * `jsonValue` choose the form by parameter type.
 */
#include "services/analytics/event_sink.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace services {

namespace {

std::string isoTime(std::chrono::system_clock::time_point time) {
    using namespace std::chrono;
    // Only the part below a second is kept: 1250 ms since the epoch leaves 250, and `seconds`
    // carries the 1.
    const auto millis = duration_cast<milliseconds>(time.time_since_epoch()).count() % 1000;
    const std::time_t seconds = system_clock::to_time_t(time);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[64];
    // `tm` counts years from 1900 and months from 0, so 126 and 4 print as "2026-05".
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(millis));
    return text;
}

// A float is written as its shortest text ("0.1", not 0.10000000149011612).
double jsonValue(float value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    // Reading the short text back gives the double nearest to 0.1, which the JSON writer prints as
    // 0.1. A plain cast would carry the float's rounding into the file.
    return std::strtod(std::string(text, end).c_str(), nullptr);
}
int jsonValue(int value) { return value; }
const std::string& jsonValue(const std::string& value) { return value; }

}  // namespace

const ParamValue* RecordedEvent::param(const std::string& paramName) const {
    for (const auto& p : params) {
        if (p.name == paramName) return &p.value;
    }
    return nullptr;
}

std::vector<std::string> MemoryEventSink::names() const {
    std::vector<std::string> out;
    for (const auto& event : events_) out.push_back(event.name);
    return out;
}

JsonLinesFileSink::JsonLinesFileSink(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code error;
    // With an error code a failure does not throw; the open that follows fails too and is reported
    // there.
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), error);
    out_.open(file_, std::ios::app);
    if (!out_) engine::Log::warning("analytics: cannot write events to " + file_.string());
}

std::string JsonLinesFileSink::toJsonLine(const RecordedEvent& event) {
    nlohmann::ordered_json line;
    line["time"] = isoTime(event.time);
    line["event"] = event.name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& p : event.params) {
        std::visit([&](const auto& v) { params[p.name] = jsonValue(v); }, p.value);
    }
    line["params"] = std::move(params);
    if (event.value) line["value"] = jsonValue(*event.value);
    return line.dump();
}

void JsonLinesFileSink::write(const RecordedEvent& event) {
    // The stream stays failed after an unsuccessful open or write, so later events are dropped
    // without another warning.
    if (!out_) return;
    // Flushed per line, so a crash loses nothing that was reported before it.
    out_ << toJsonLine(event) << '\n' << std::flush;
}

void SinkList::add(std::shared_ptr<EventSink> sink) {
    // Null is dropped here, so `write` can call its entries unchecked. A sink added twice gets
    // each event twice, and `remove` takes out both entries.
    if (sink) sinks_.push_back(std::move(sink));
}

void SinkList::remove(const std::shared_ptr<EventSink>& sink) {
    sinks_.erase(std::remove(sinks_.begin(), sinks_.end(), sink), sinks_.end());
}

void SinkList::write(const RecordedEvent& event) const {
    for (const auto& sink : sinks_) sink->write(event);
}

}  // namespace services
