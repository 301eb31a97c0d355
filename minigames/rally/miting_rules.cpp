/*
 * Turns rally content into playable numbers and maps happiness and right answers to the crowd's
 * states and the bar's percentage.
 */
#include "minigames/rally/miting_rules.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "state/composite_format.h"
#include "state/contents_data.h"

namespace vorn {

MeetingLevel MeetingLevel::fromContent(int index) {
    const JsonNode levels = ContentsData::meeting()["levels"];
    if (levels.count() == 0) {
        engine::Log::warning("Meeting: the content has no rally level; playing the default one");
        return {};
    }
    // With three levels, index 7 gives level 2 and -1 gives level 0.
    return fromJson(levels[std::clamp(index, 0, levels.count() - 1)]);
}

MeetingLevel MeetingLevel::fromJson(const JsonNode& level) {
    MeetingLevel out;
    // Fewer than one set or icon cannot be played; the content check reports it.
    out.count = std::max(1, level["count"].i());
    out.items = std::max(1, level["items"].i());
    out.speed = level["speed"].n();
    out.timerMin = level["timerMin"].n();
    out.timerMax = level["timerMax"].n();
    return out;
}

int MeetingLevel::totalItemCount() const {
    // For 3 sets starting at 4 icons: 12 + 3 = 15. The product count * (count - 1) is even, so
    // halving it is exact.
    return count * items + static_cast<int>(std::lround(count * (count - 1) * 0.5));
}

float MeetingLevel::itemUnit() const { return 100.0f / static_cast<float>(totalItemCount()); }

// The limits are strict: 80 still gives {2, 4}. The lowest range, {-1, 0}, leaves state -1 alone.
MoodRange moodRange(float h) {
    if (h > 80) return {3, 5};
    if (h > 60) return {2, 4};
    if (h > 40) return {1, 3};
    if (h > 20) return {0, 2};
    if (h > 10) return {-1, 1};
    return {-1, 0};
}

float RallyScore::percent() const {
    // Avoids dividing by zero.
    if (total_ <= 0) return 0;
    return std::min(100.0f, static_cast<float>(right_) * 100.0f / static_cast<float>(total_));
}

std::string percentLabel(float percent) { return "%" + FormatArg(percent).format("F2").value_or("0.00"); }

}  // namespace vorn
