#pragma once
// The analytics operations the day cycle reports through. None is installed until the
// analytics component exists; reporting then simply does nothing.
#include <string_view>

namespace vorn {

class AnalyticsUtils {
public:
    virtual ~AnalyticsUtils() = default;
    virtual void logDay(std::string_view event) = 0;
    // `income` is the day's salary bill.
    virtual void logBudgetUnder5(std::string_view event, int income) = 0;

    static AnalyticsUtils* current() { return slot(); }
    static void setCurrent(AnalyticsUtils* analytics) { slot() = analytics; }

private:
    static AnalyticsUtils*& slot() {
        static AnalyticsUtils* analytics = nullptr;
        return analytics;
    }
};

}  // namespace vorn
