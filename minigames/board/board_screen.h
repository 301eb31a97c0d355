#pragma once
// The scene "Board": the hall with its 48 members, the chair, the score and time gauges, the
// settings gear and the panel shown before and after the meeting.
namespace vorn {

class BoardScreen {
public:
    static void registerScene();
    static void build();
};

}  // namespace vorn
