// The connectivity watchdog after start-up.
#include "core/startup/net_checker.h"

#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/platform/app_services.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

using vorn::NetChecker;

class NetCheckerTest : public StartupTest {
protected:
    // The fixture's reset leaves the network reachable, so each test begins online. The closed
    // address is enough because these tests look only at the reachability override, not at a
    // backend.
    void SetUp() override {
        StartupTest::SetUp();
        newInstall(kClosedBaseUrl);
    }
    static void reachable(bool yes) {
        engine::AppServices::current().setReachabilityOverride(yes ? engine::Reachability::ViaCarrierDataNetwork
                                                                    : engine::Reachability::NotReachable);
    }
    // Frames count as 1/60 s. Adding 0.5 rounds to the nearest frame, so 3.1 s gives 186 frames
    // even if the float product lands just below 186 and would otherwise be cut to 185.
    static void seconds(float s) { engine::FrameLoop::runFrames(static_cast<int>(s * 60.0f + 0.5f)); }
};

TEST_F(NetCheckerTest, ALostNetworkIsReportedUntilItIsBack) {
    NetChecker::init();
    EXPECT_TRUE(NetChecker::checkReachRoutine);
    seconds(10.0f);
    EXPECT_EQ(dialog(), nullptr) << "reachable: the check just repeats";

    reachable(false);
    seconds(3.1f);
    EXPECT_EQ(dialogText(), "CHECK_CONNECTIVITY");
    // pressOk() runs 30 frames after the click, half a second, so a dialog found afterwards came
    // without another full waiting period.
    pressOk();
    EXPECT_EQ(dialogText(), "CHECK_CONNECTIVITY") << "still offline: asked again at once";

    // The network returns while the second dialog is still open; that dialog stays until this
    // press, and the six seconds after it must remain quiet.
    reachable(true);
    pressOk();
    EXPECT_EQ(dialog(), nullptr);
    seconds(6.0f);
    EXPECT_EQ(dialog(), nullptr);
}

TEST_F(NetCheckerTest, TheWatchStandsStillWhileTheGameIsPausedAndStartsOnce) {
    reachable(false);
    NetChecker::init();
    NetChecker::init();
    // Frames keep running at time scale 0 but game time does not advance. The network is already
    // down, so a watch running on real time or frame counts would show its dialog in these 300
    // frames.
    engine::Time::setTimeScale(0.0f);
    seconds(5.0f);
    EXPECT_EQ(dialog(), nullptr);
    engine::Time::setTimeScale(1.0f);
    seconds(3.1f);
    // Dialogs are counted here because dialog() returns just the first one and would hide a second
    // watch started by the repeated init().
    EXPECT_EQ(engine::GameObject::findObjectsOfType<vorn::MessageDialog>().size(), 1u);
}

}  // namespace
}  // namespace startup_test
