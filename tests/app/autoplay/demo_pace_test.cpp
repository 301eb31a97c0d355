/*
 * Pins how many frames DemoPace runs for each one shown, given the scene's name, whether a dialog
 * is open and the speed asked for.
 */
#include "app/autoplay/demo_pace.h"

#include <gtest/gtest.h>

namespace vorn {
namespace {

TEST(DemoPace, OnlyTheMiniGamesAndTheCountRunFastAndNeverUnderADialog) {
    // A numbered trip such as "Road3" runs fast while plain "Road" does not. The result never
    // drops below one frame, even at speed 0, and an open dialog brings a Meeting at speed 4 down
    // from 4 frames to 1.
    const struct {
        const char* scene;
        bool dialog;
        int speed;
        int frames;
    } cases[] = {
        {"Meeting", false, 4, 4},  {"Penalty", false, 4, 4},  {"TV", false, 4, 4},
        {"Law", false, 4, 4},      {"Board", false, 4, 4},    {"Road3", false, 4, 4},
        {"ElectionProcess", false, 3, 3},
        {"Meeting", true, 4, 1},   {"Board", true, 4, 1},     {"ElectionProcess", true, 4, 1},
        {"HQ", false, 4, 1},       {"Map", false, 4, 1},      {"City", false, 4, 1},
        {"MainMenu", false, 4, 1}, {"Customize", false, 4, 1}, {"Road", false, 4, 1},
        {"Meeting", false, 1, 1},  {"Meeting", false, 0, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DemoPace::framesPerShown(c.scene, c.dialog, c.speed), c.frames)
            << c.scene << (c.dialog ? " under a dialog" : "") << " at speed " << c.speed;
    }
}

}  // namespace
}  // namespace vorn
