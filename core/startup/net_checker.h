#pragma once
// The connectivity watchdog: every 3 seconds of game time (standing still while the game is
// paused) it checks that the network is reachable; when it is not, "CHECK_CONNECTIVITY" is
// shown, and its OK checks again at once, until the network is back.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace vorn {

class NetChecker : public engine::Component {
public:
    static constexpr float kCheckSeconds = 3.0f;

    // The object "NetChecker", made on first use and kept across scene loads.
    static NetChecker* getInstance();
    // Starts the watchdog, once per run.
    static void init();
    // One check: on success the next watch begins, else the message.
    void checkNet();

    // The first watchdog routine started; empty before `init`.
    static engine::RoutineHandle checkReachRoutine;

    // Forgets that the watchdog ran; for tests.
    static void resetState();

private:
    engine::Routine watch();

    static engine::Handle<NetChecker> mInstance;
    static bool started;
};

}  // namespace vorn
