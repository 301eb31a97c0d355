/*
 * Reads a debate level from the content and computes scoring, pacing and clock text from plain
 * arguments, with no state kept between calls.
 */
#include "minigames/tv/tv_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/log.h"
#include "state/contents_data.h"

namespace vorn {

// With 3 levels, index 7 takes level 2 and -1 takes level 0; an empty list gives the struct's
// defaults.
TvLevel TvLevel::fromContent(int index) {
    const JsonNode levels = ContentsData::TV()["levels"];
    if (levels.count() == 0) {
        engine::Log::warning("TV: the content has no debate level; playing the default one");
        return {};
    }
    return fromJson(levels[std::clamp(index, 0, levels.count() - 1)]);
}

TvLevel TvLevel::fromJson(const JsonNode& level) {
    TvLevel out;
    out.questionCount = level["questionCount"].i();
    out.time = level["time"].n();
    out.itemVoteInc = level["itemVoteInc"].n();
    out.itemVoteDec = level["itemVoteDec"].n();
    return out;
}

// With a gain of 5, height 2.75 is halfway from 1.5 to 4 and gives 2.5.
float TvRules::vote(float itemVoteInc, float height) {
    return itemVoteInc * (kTopHeight - height) / (kTopHeight - kStartHeight);
}

// Level 0 gives a gap of 1 to 2, level 0.5 one of 0.3 to 1.
float TvRules::gapMin(float level) { return std::max(0.3f, 1 - 3 * level); }
float TvRules::gapMax(float level) { return std::max(0.5f, 2 - 2 * level); }

// 75.25 seconds reads "01:15:25".
std::string TvRules::timeText(float seconds) {
    const float left = std::max(seconds, 0.0f);
    const int minutes = static_cast<int>(left / 60);
    const int whole = static_cast<int>(left) % 60;
    const int hundredths = static_cast<int>(left * 100) % 100;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", minutes, whole, hundredths);
    return text;
}

}  // namespace vorn
