/*
 * Reads a level from the content and does the arithmetic behind the law text's paging, the labels
 * and the deputies' slots. The functions keep no state, and level indices, slots and negative
 * clock times out of range are clamped rather than refused.
 */
#include "minigames/law/law_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "minigames/rally/miting_rules.h"
#include "state/contents_data.h"

namespace vorn {

namespace {
// The last two slots both stand on the negative side, as the benches' aisle leaves room.
constexpr float kSlotX[LawRules::kSlots] = {0, 0.1f, -0.1f, 0.2f, -0.2f, 0.3f, -0.3f, -0.4f, -0.5f};
}  // namespace

int LawLevel::levelCount() { return ContentsData::Law()["levels"].count(); }

LawLevel LawLevel::fromContent(int index) {
    const JsonNode levels = ContentsData::Law()["levels"];
    // Has to come before the clamp below: an empty list would give it an upper bound of -1, under
    // its lower bound of 0.
    if (levels.count() == 0) {
        engine::Log::warning("Law: the content has no law level; playing the default one");
        return {};
    }
    return fromJson(levels[std::clamp(index, 0, levels.count() - 1)]);
}

LawLevel LawLevel::fromJson(const JsonNode& level) {
    LawLevel out;
    out.time = level["time"].n();
    // A law of no taps would pass before it starts; the content check reports such a level.
    out.clickCount = std::max(1, level["clickCount"].i());
    out.waitMin = level["waitMin"].n();
    // Keeps the range from turning over: a minimum of 3 with a maximum of 2 becomes 3 to 3.
    out.waitMax = std::max(out.waitMin, level["waitMax"].n());
    out.deputyRunDuration = level["deputyRunDuration"].n();
    out.promterDownTime = level["promterDownTime"].n();
    return out;
}

int LawRules::pageLine(int taps) {
    const int line = taps % kLinesPerPage;
    return line == 0 ? kLinesPerPage : line;
}

std::string LawRules::percentLabel(int taps, int clickCount) {
    // The vorn:: is needed, as the bare name would find this two-argument member instead of the
    // free function.
    return vorn::percentLabel(static_cast<float>(taps) * 100.0f / static_cast<float>(std::max(1, clickCount)));
}

float LawRules::slotX(int slot) { return kSlotX[clampSlot(slot)]; }

std::string LawRules::clockLabel(float seconds) {
    const float shown = std::max(seconds, 0.0f);
    const int minutes = static_cast<int>(shown / 60.0f);
    const int wholeSeconds = static_cast<int>(shown) % 60;
    const int hundredths = static_cast<int>(shown * 100.0f) % 100;
    char out[16];
    // For example, 75.5 seconds gives 01:15:50.
    std::snprintf(out, sizeof out, "%02d:%02d:%02d", minutes, wholeSeconds, hundredths);
    return out;
}

}  // namespace vorn
