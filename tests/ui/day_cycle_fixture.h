#pragma once
// The rules' day-cycle fixture for the calendar widget, the day-summary dialog and the screen
// frame, and a text for their templates.
#include <string>
#include <string_view>

#include "engine/core/text_component.h"
#include "tests/state/rules/day_cycle_fixture.h"

namespace vorn::test {

// A text that only keeps what it is given, for the dialog and widget templates.
struct PlainText : engine::TextComponent {
    std::string value;
    const std::string& text() const override { return value; }
    void setText(std::string_view t) override { value = t; }
};

}  // namespace vorn::test
