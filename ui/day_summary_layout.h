#pragma once
// The on-screen layouts of the day cycle, built in code: the day summary dialog's template
// ("Dialogs/DaySummaryDialog") and the calendar widget of the headquarters and map screens.
namespace engine {
class GameObject;
}

namespace vorn {

class CalendarWidget;

class DaySummaryLayout {
public:
    // Registers the dialog template unless the resources already hold one.
    static void ensureTemplate();
    // The calendar widget under `parent`, wired to its texts and its skip-day button.
    static CalendarWidget* createCalendar(engine::GameObject& parent);
};

}  // namespace vorn
