#pragma once
// The player's music and effects switches (plain device settings "musicState" and "fxState",
// 1 on, 0 off, on when missing) and the operations on every existing sound of a kind.
namespace vorn {

class VornSounds {
public:
    static constexpr const char* kMusicStateKey = "musicState";
    static constexpr const char* kFxStateKey = "fxState";

    static bool musicState();
    // Mutes (off) or unmutes (on) every music source at once and stores the switch.
    static void setMusicState(bool on);
    static bool fxState();
    static void setFxState(bool on);
    // The switch that governs sources of that kind.
    static bool state(bool _isMusic) { return _isMusic ? musicState() : fxState(); }

    static void pause();
    static void unPause();
    static void stop(bool _isMusic);
    static void mute(bool _isMusic, bool _value);
};

}  // namespace vorn
