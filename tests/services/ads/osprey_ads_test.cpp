/*
 * Tests the services::osprey interface, where adverts are placements named by an id and the calls
 * are static. Initialising starts the loading of the listed placements without a separate load
 * call, and a placement fills again after it was shown. Results go to registered listeners, here a
 * recorder whose list of "event id" strings is compared in order. Waits follow the fixture's
 * settings, so an interstitial must run past 3 s before it can be closed.
 */
#include <string>
#include <vector>

#include "ads_fixture.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "services/ads/ad_overlay.h"
#include "services/ads/osprey_ads.h"

namespace ads_test {
namespace {

using services::AdFormat;
using services::AdOverlay;
using services::osprey::Ads;
using services::osprey::FinishState;

struct Recorder : services::osprey::Listener {
    std::vector<std::string> heard;
    void onOspreyReady(const std::string& id) override { heard.push_back("ready " + id); }
    void onOspreyStart(const std::string& id) override { heard.push_back("start " + id); }
    void onOspreyFinish(const std::string& id, FinishState state) override {
        // Indexed by the numeric value of FinishState, so the names must stay in the enum's order,
        // and a new state needs a name here or the lookup runs past the array.
        const char* names[] = {"completed", "skipped", "failed"};
        heard.push_back(std::string(names[static_cast<int>(state)]) + " " + id);
    }
    // Errors are left out of the record; the tests see a failed showing through its finish state.
    void onOspreyError(const std::string&) override {}
};

class OspreyTest : public AdsTest {
protected:
    // The recorder is registered by address after the base has reset the world, and unregistered
    // before the base tears down, while the member is still alive.
    void SetUp() override {
        AdsTest::SetUp();
        Ads::addListener(&recorder);
    }
    void TearDown() override {
        Ads::removeListener(&recorder);
        AdsTest::TearDown();
    }
    void initialize() {
        Ads::initialize("app", {{"inter", AdFormat::Interstitial}, {"video", AdFormat::Rewarded}});
        // Covers 0.5 s of initialising plus 0.25 s of loading, so both placements are filled on
        // return.
        seconds(1.0f);
    }
    // The close button must already be there, as the lookup is not checked for null: for an
    // interstitial that means after its countdown. The 0.1 s lets the finish reach the listener.
    static void closeOverlay() {
        engine::GameObject::find("AdOverlay/Panel/CloseButton")->getComponent<engine::Button>()->click();
        seconds(0.1f);
    }
    Recorder recorder;
};

TEST_F(OspreyTest, PlacementsFillAfterTheNetworkIsReady) {
    Ads::initialize("app", {{"inter", AdFormat::Interstitial}, {"video", AdFormat::Rewarded}});
    EXPECT_FALSE(Ads::isReady("inter"));
    // At 0.6 s the network is up but the placements, due at about 0.75 s, are not filled; the next
    // wait brings the total to 0.9 s.
    seconds(0.6f);
    EXPECT_TRUE(Ads::isInitialized());
    EXPECT_FALSE(Ads::isReady("inter"));  // still loading
    seconds(0.3f);
    EXPECT_TRUE(Ads::isReady("inter"));
    EXPECT_TRUE(Ads::isReady("video"));
    EXPECT_FALSE(Ads::isReady("unknown"));
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"ready inter", "ready video"}));
}

TEST_F(OspreyTest, SwitchedOffNothingEverFills) {
    useSettings(adSettings(R"(, "standIns": false)"));
    initialize();
    EXPECT_TRUE(Ads::isInitialized());
    EXPECT_FALSE(Ads::isReady("video"));
    seconds(1.0f);
    EXPECT_FALSE(Ads::isReady("video"));
    // Showing an unfilled placement opens no overlay but still ends in a finish, so a caller
    // waiting for one is not left hanging.
    Ads::show("video");
    seconds(0.1f);
    EXPECT_EQ(AdOverlay::showing(), nullptr);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"failed video"}));
}

TEST_F(OspreyTest, RewardedVideoClosedEarlyIsSkippedAndWatchedIsCompleted) {
    initialize();
    // Drops the "ready" events from initialising so that just the showing is compared.
    recorder.heard.clear();
    Ads::show("video");
    ASSERT_NE(AdOverlay::showing(), nullptr);
    EXPECT_EQ(AdOverlay::showing()->format(), AdFormat::Rewarded);
    seconds(1.0f);
    closeOverlay();
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"start video", "skipped video"}));

    seconds(0.5f);  // the placement fills again after a showing
    ASSERT_TRUE(Ads::isReady("video"));
    recorder.heard.clear();
    Ads::show("video");
    seconds(4.2f);
    closeOverlay();
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"start video", "completed video"}));
}

TEST_F(OspreyTest, InterstitialEndsCompleted) {
    initialize();
    recorder.heard.clear();
    Ads::show("inter");
    ASSERT_NE(AdOverlay::showing(), nullptr);
    EXPECT_EQ(AdOverlay::showing()->format(), AdFormat::Interstitial);
    seconds(3.2f);
    closeOverlay();
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"start inter", "completed inter"}));
}

TEST_F(OspreyTest, OnlyOneAdvertIsOnScreen) {
    initialize();
    recorder.heard.clear();
    Ads::show("inter");
    // Refused while the interstitial is up: the video gets a failed finish without a start, and
    // the first advert stays.
    Ads::show("video");
    seconds(0.1f);
    EXPECT_EQ(AdOverlay::showing()->format(), AdFormat::Interstitial);
    EXPECT_EQ(recorder.heard, (std::vector<std::string>{"start inter", "failed video"}));
}

TEST_F(OspreyTest, ARemovedListenerHearsNothing) {
    Recorder other;
    Ads::addListener(&other);
    Ads::removeListener(&other);
    initialize();
    EXPECT_TRUE(other.heard.empty());
    // The fixture's own recorder is the control: events were sent, so the other's empty list means
    // something.
    EXPECT_FALSE(recorder.heard.empty());
}

}  // namespace
}  // namespace ads_test
