#pragma once
// Whether the player's saves reach the disk. The store holds what it could not write and
// retries at each save; the player is told at once when saving starts failing, and again
// when it fails another way, and at start-up when a damaged store had to be set aside.
#include <string>

namespace vorn {

class SaveHealth {
public:
    // After a full save.
    static void checkAfterSave();
    // Once a screen can show a message.
    static void checkAtStart();
    // Some save of this run did not reach the disk; with what the system said, for stderr.
    static bool failedThisRun();
    static const std::string& lastFailure();
    // Forgets what was told, as a new run would.
    static void reset();
};

}  // namespace vorn
