// The settings gear on every screen, tapped through the real pointer path in the program
// itself: whatever covered it would take the tap and no settings would open.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Case {
    const char* scene;
    const char* gear;
    const char* settle;  // the steps before the screen takes taps (its start message answered)
};

class SettingsGearTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("vorn-gear-" + std::to_string(::getpid()) + "-" + GetParam().scene);
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int vorn(const std::string& arguments, const std::string& script) {
        std::ofstream(dir / "script.txt") << script;
        const std::string command = std::string(VORN_BINARY_DIR) + "/app/vorn --headless --data-dir " +
                                    (dir / "data").string() + " " + arguments + " --script " +
                                    (dir / "script.txt").string() + " > " + (dir / "out.txt").string() + " 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const {
        std::ifstream in(dir / "out.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }

    fs::path dir;
};

TEST_P(SettingsGearTest, TheGearOpensTheSettings) {
    const Case& c = GetParam();
    const std::string gear = c.gear;
    ASSERT_EQ(vorn(std::string("--new-game --scene ") + c.scene,
                   std::string(c.settle) + "\n"
                   "absent Canvas/SettingsDialog\n"
                   "tap " + gear + "\n"
                   "wait 0.5s\n"
                   "exists Canvas/SettingsDialog\n"),
              0)
        << output();
}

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
                                           Case{"ElectionProcess", "Canvas/Screen/settingsButton", "wait 1s"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.scene); });

}  // namespace
