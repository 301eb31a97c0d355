#pragma once
// The calendar widget of the headquarters and map screens: the days left, the year and the
// days until the next law vote, and the skip-day button.
#include "engine/core/component.h"
#include "engine/core/text_component.h"

namespace vorn {

class CalendarWidget : public engine::Component {
public:
    // The calendar on screen, or none.
    static CalendarWidget* instance;

    engine::TextComponent* daysLeftText = nullptr;
    engine::TextComponent* yearText = nullptr;
    // Its object's parent is the law badge.
    engine::TextComponent* LawBadgeText = nullptr;

    // The skip-day button: asks, skips the day and shows the day summary.
    void onPassDayClick();
    // Shows the current values.
    void refresh();

protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace vorn
