#pragma once
// Composite formatting of language texts in the invariant culture: "{0}", "{1:F2}",
// "{0:00}", "{0:N0}", "{0,-6}", "{{" and "}}".
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vorn {

// One argument of a language text: an integer, a float, a double or a text (a boolean
// shows as "True" or "False").
class FormatArg {
public:
    FormatArg(int value) : value_(static_cast<long long>(value)) {}
    FormatArg(long value) : value_(static_cast<long long>(value)) {}
    FormatArg(long long value) : value_(value) {}
    FormatArg(unsigned value) : value_(static_cast<long long>(value)) {}
    FormatArg(unsigned long value) : value_(static_cast<long long>(value)) {}
    FormatArg(unsigned long long value) : value_(static_cast<long long>(value)) {}
    FormatArg(bool value) : value_(std::string(value ? "True" : "False")) {}
    FormatArg(float value) : value_(value) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(const char* value) : value_(std::string(value)) {}
    FormatArg(std::string_view value) : value_(std::string(value)) {}
    FormatArg(std::string value) : value_(std::move(value)) {}

    // The argument with a format after the colon ("F2", "00", "#,##0.0"); nothing for a
    // format that does not apply to it.
    std::optional<std::string> format(std::string_view spec) const;

private:
    std::variant<long long, float, double, std::string> value_;
};

// The pattern filled with the arguments; nothing when it is malformed or names an
// argument that was not given.
std::optional<std::string> formatComposite(std::string_view pattern, const std::vector<FormatArg>& args);

}  // namespace vorn
