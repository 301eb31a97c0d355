#pragma once
// The countdown of a period's days, the law-vote spacing, the period and its year, and the
// lines of the day summary; also the calendar widget of the headquarters and map screens,
// which shows the days left, the year and the days until the next law vote.
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/text_component.h"

namespace vorn {

class Calendar : public engine::Component {
public:
    // The calendar on screen, or none.
    static Calendar* instance;

    engine::TextComponent* daysLeftText = nullptr;
    engine::TextComponent* yearText = nullptr;
    // Its object's parent is the law badge.
    engine::TextComponent* LawBadgeText = nullptr;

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

    // The skip-day button.
    void onPassDayClick();
    // Shows the current values.
    void refresh();

protected:
    void awake() override;
    void onDestroy() override;
};

}  // namespace vorn
