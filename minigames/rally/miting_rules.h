#pragma once
// The rally's numbers, apart from the screen: a level's sets, what one icon is worth, the
// crowd's mood states and the success bar kept exact.
#include <string>

#include "base/json_node.h"

namespace vorn {

struct MeetingLevel {
    int count = 1;  // sets
    int items = 1;  // icons in the first set; each later set has one more
    float speed = 10;
    float timerMin = 1;
    float timerMax = 1;

    // Content "miniGames"."meeting"."levels"[index]; a missing index takes the last level.
    static MeetingLevel fromContent(int index);
    static MeetingLevel fromJson(const JsonNode& level);

    int setSize(int set) const { return items + set; }
    // items + (items + 1) + ... + (items + count − 1).
    int totalItemCount() const;
    float itemUnit() const;
};

// The animator states a mood draws from: rangeStart included, rangeEnd excluded.
struct MoodRange {
    int rangeStart;
    int rangeEnd;
};
MoodRange moodRange(float happiness);

// The success bar counts right answers, so a flawless rally ends at exactly 100.
class RallyScore {
public:
    explicit RallyScore(int totalItemCount) : total_(totalItemCount) {}
    void right() { ++right_; }
    int rightAnswers() const { return right_; }
    float percent() const;

private:
    int total_;
    int right_ = 0;
};

// "%" followed by the percentage with two decimals, as the bars show it.
std::string percentLabel(float percent);

}  // namespace vorn
