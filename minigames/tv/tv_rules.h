#pragma once
// The debate's numbers, apart from the studio: a level, what an answer is worth by how high
// its bubble has risen, the gap between questions, and the show clock's text.
#include <string>

#include "base/json_node.h"

namespace vorn {

struct TvLevel {
    int questionCount = 5;  // per journalist
    float time = 60;        // seconds of show
    float itemVoteInc = 5;  // the most a right answer gains
    float itemVoteDec = 5;  // a wrong press, or a question that drops on the leader

    // Content "miniGames"."TV"."levels"[index]; a missing index takes the last level.
    static TvLevel fromContent(int index);
    static TvLevel fromJson(const JsonNode& level);
};

struct TvRules {
    static constexpr float kStartHeight = 1.5f;
    static constexpr float kTopHeight = 4.0f;
    static constexpr float kExpiryCost = 5;

    // The full gain at the start height, falling linearly to nothing at the top.
    static float vote(float itemVoteInc, float height);
    // The range the next question's gap is drawn from, as the show's difficulty grows.
    static float gapMin(float level);
    static float gapMax(float level);
    // "{0:00}:{1:00}:{2:00}": whole minutes, seconds and hundredths of what is left (0 at most).
    static std::string timeText(float seconds);
};

}  // namespace vorn
