#pragma once
// Where a stand-in service puts what it receives: in memory (tests read it back) or one JSON
// line per event appended to a file:
//   {"time":"2026-05-01T10:00:00.250Z","event":"day_passed","params":{"current_day":3,...}}
// (plus "value" when the event carries one). Parameters keep their order.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "services/analytics/analytics_event.h"

namespace services {

class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void write(const RecordedEvent& event) = 0;
};

class MemoryEventSink : public EventSink {
public:
    void write(const RecordedEvent& event) override { events_.push_back(event); }
    const std::vector<RecordedEvent>& events() const { return events_; }
    std::vector<std::string> names() const;
    void clear() { events_.clear(); }

private:
    std::vector<RecordedEvent> events_;
};

class JsonLinesFileSink : public EventSink {
public:
    // The folder is made when missing; a file that cannot be opened is reported once.
    explicit JsonLinesFileSink(std::filesystem::path file);
    void write(const RecordedEvent& event) override;
    const std::filesystem::path& file() const { return file_; }

    static std::string toJsonLine(const RecordedEvent& event);

private:
    std::filesystem::path file_;
    std::ofstream out_;
};

// The sinks of one service, written in order.
class SinkList {
public:
    void add(std::shared_ptr<EventSink> sink);
    void remove(const std::shared_ptr<EventSink>& sink);
    void clear() { sinks_.clear(); }
    void write(const RecordedEvent& event) const;

private:
    std::vector<std::shared_ptr<EventSink>> sinks_;
};

}  // namespace services
