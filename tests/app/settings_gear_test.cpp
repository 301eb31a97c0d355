// The settings gear on every screen, tapped through the real pointer path in the program
// itself: whatever covered it would take the tap and no settings would open.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/program_shot_fixture.h"

namespace vorn::test {
namespace {

// One screen of the suite: the scene to open, the path of its gear, and the script that makes it
// ready.
struct Case {
    const char* scene;
    const char* gear;
    const char* settle;  // the steps before the screen takes taps (its start message answered)
};

// The program fixture is already a gtest Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SettingsGearTest : public ProgramShotTest, public ::testing::WithParamInterface<Case> {};

TEST_P(SettingsGearTest, TheGearOpensTheSettings) {
    const Case& c = GetParam();
    const std::string gear = c.gear;
    // The script's outcome comes back as the exit code, so a failing step fails the assertion. The
    // "absent" step before the tap proves that the dialog found afterwards was opened by the gear
    // and was not there from the start.
    ASSERT_EQ(vorn(std::string("--headless --new-game --scene ") + c.scene,
                   std::string(c.settle) + "\n"
                   "absent Canvas/SettingsDialog\n"
                   "tap " + gear + "\n"
                   "wait 0.5s\n"
                   "exists Canvas/SettingsDialog\n"),
              0)
        << output();
}

// A screen that opens with a message needs it answered in its settle steps, as Meeting and Board
// do, or the dialog would take the tap meant for the gear. TV and Board also wait longer than the
// others before their first tap. The scene's name becomes the test's name, so it must be unique
// here and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryScreen, SettingsGearTest,
                         ::testing::Values(Case{"MainMenu", "Canvas/Screen/settingsButton", "wait 1s"},
                                           Case{"Customize", "Canvas/Screen/settingsButton", "wait 1s"},
                                           Case{"PrepareStart", "Canvas/Screen/settingsButton", "wait 1s"},
                                           Case{"HQ", "Canvas/Screen/settingsButton", "wait 1s"},
                                           Case{"Map", "Canvas/Screen/settingsButton", "wait 1s"},
                                           Case{"City", "Canvas/Screen/settingsButton", "wait 1s"},
                                           Case{"Meeting", "Canvas/Screen/settingsButton",
                                                "wait 1s\ntap Canvas/MessageDialog/insideBgr/buttons/okButton\nwait 1s"},
                                           Case{"TV", "Canvas/Screen/settingsButton", "wait 3s"},
                                           Case{"Road1", "Canvas/Screen/TouchController/settingsButton", "wait 1s"},
                                           Case{"Law", "Canvas/Screen/settingsButton", "wait 1s"},
                                           Case{"Penalty", "Canvas/Screen/settingsButton", "wait 1s"},
                                           Case{"Board", "Canvas/Screen/settingsButton",
                                                "wait 4s\ntap Canvas/MessageDialog/insideBgr/buttons/okButton\nwait 1s"},
                                           Case{"ElectionProcess", "Canvas/Screen/settingsButton", "wait 1s"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.scene); });

}  // namespace
}  // namespace vorn::test
