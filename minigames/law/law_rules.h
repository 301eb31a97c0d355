#pragma once
// The law vote's numbers, apart from the screen: a level, the law text's paging, the
// percentage label and the deputies' slots.
#include <string>

#include "base/json_node.h"

namespace vorn {

struct LawLevel {
    float time = 45;
    int clickCount = 40;
    float waitMin = 2;
    float waitMax = 3;
    float deputyRunDuration = 3;
    float promterDownTime = 1;

    // Content "miniGames"."law"."levels"[index]; a missing index takes the last level.
    static LawLevel fromContent(int index);
    static LawLevel fromJson(const JsonNode& level);
    static int levelCount();
};

class LawRules {
public:
    static constexpr int kSlots = 9;
    static constexpr int kLinesPerPage = 8;
    static constexpr float kLineHeight = 50;

    // The law text's line after `taps` taps: 1..8, a page of eight lines (0 reads as 8).
    static int pageLine(int taps);
    // The first line of a page makes the text jump back to its top before it moves.
    static bool jumpsToTop(int taps) { return pageLine(taps) == 1; }
    // "%" and taps × 100 / clickCount with two decimals.
    static std::string percentLabel(int taps, int clickCount);
    // A deputy's sideways place in its lane; slots outside 0..8 read as 0.
    static float slotX(int slot);
    static int clampSlot(int slot) { return slot < 0 || slot >= kSlots ? 0 : slot; }
    // The slot after `slot` on the same side: back to 0 after the last.
    static int nextSlot(int slot) { return slot + 1 >= kSlots ? 0 : slot + 1; }
    // The clock's label: whole minutes, seconds and hundredths, never below zero.
    static std::string clockLabel(float seconds);
};

}  // namespace vorn
