#pragma once
// Pausing the game: time scale 0 freezes game time and every scaled wait, and the audio
// pauses with it; real-time animations (dialogs) go on.
namespace vorn {

class TimeManager {
public:
    static void pause(bool state);
    static void scale(float value);
};

}  // namespace vorn
