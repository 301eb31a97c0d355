#pragma once
// One reported event as the stand-in services keep it: its name, its parameters in the
// order they were given, an optional value (the social channel's value to sum) and when.
#include <chrono>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace services {

using ParamValue = std::variant<int, float, std::string>;

struct EventParam {
    std::string name;
    ParamValue value;
};

using EventParams = std::vector<EventParam>;

struct RecordedEvent {
    std::string name;
    EventParams params;
    std::optional<float> value;
    std::chrono::system_clock::time_point time;

    // The parameter of that name, or null.
    const ParamValue* param(const std::string& paramName) const;
};

}  // namespace services
