/*
 * Keeps one DayReport for the whole process and registers a reset that empties it.
 */
#include "state/day_report.h"

#include "engine/core/reset_registry.h"

namespace vorn {

DayReport& DayReport::last() {
    static DayReport report;
    return report;
}

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("DayReport", [] { DayReport::last() = {}; });
}  // namespace

}  // namespace vorn
