#pragma once
// Election day as the day cycle starts it. The overlay installs its own start through
// `setStart`; the state machine lives here so every screen can read it.
#include <functional>
#include <utility>

#include "engine/core/reset_registry.h"

namespace vorn {

enum class ElectionStates { NONE = 0, START = 1, PROCESS = 2, BALCONY = 3 };

class ElectionDay {
public:
    static ElectionStates& state() {
        static ElectionStates current = ElectionStates::NONE;
        return current;
    }
    // Enters the first state and runs the overlay.
    static void start() {
        state() = ElectionStates::START;
        if (startHandler()) startHandler()();
    }
    // Runs the overlay in the state it is in (the balcony after a count).
    static void open() {
        if (startHandler()) startHandler()();
    }
    static void setStart(std::function<void()> handler) { startHandler() = std::move(handler); }

private:
    static std::function<void()>& startHandler() {
        static std::function<void()> handler;
        return handler;
    }
};

inline const bool electionDayResetRegistered = engine::ResetRegistry::add("ElectionDay", [] {
    ElectionDay::state() = ElectionStates::NONE;
    ElectionDay::setStart(nullptr);
});

}  // namespace vorn
