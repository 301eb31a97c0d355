#pragma once
// The countdown of a period's days, the law-vote spacing, the period and its year, and the
// lines of the day summary. The calendar widget on screen (ui/calendar_widget.h) shows them.
#include <functional>
#include <string_view>

namespace vorn {

class Calendar {
public:
    static int daysLeft();
    // Also resets the daily counters and refreshes the widget.
    static void setDaysLeft(int value);
    static int currentDay();
    static int lastLawDay();
    static void setLastLawDay(int value);
    static int electionPeriod();
    static void setElectionPeriod(int value);
    // -1 is the current period.
    static int electionPeriodYear(int period);
    // Whether the law vote may be held today.
    static bool lawVoteAllowed();

    // Ends the day and decides what comes next: election day, the board meeting or the
    // random-event check.
    static void passDay();
    static void addToSummary(std::string_view text);
    static void clearSummary();
    static bool showSummaryFlag();
    static void setShowSummaryFlag(bool value);
    static bool isBoardDay(int daysLeft);
    // The skip-day button's rule, once the player agreed: costs votes everywhere, reported, then
    // the day passes.
    static void skipDay();

    // Runs after the days left or the period changed; the widget on screen installs it.
    using ChangeListener = std::function<void()>;
    static void setChangeListener(ChangeListener listener);
};

}  // namespace vorn
