/*
 * Builds and tears down the world that the advert and analytics tests run in, and gives them
 * helpers to move time and handle the advert on screen. A test first edits the advert section or
 * the network settings, then calls start, which hands both to a new component on the host object.
 * From there time moves only when frames are run, so waiting and watching come down to frame
 * counts. The exception is analytics start-up, which also needs real time to pass between frames.
 */
#include "ads_manager_fixture.h"

#include <chrono>
#include <thread>

#include "core/ads_manager.h"
#include "core/analytics_utils.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "services/ads/ad_overlay.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/social_service.h"
#include "state/contents_data.h"
#include "state/current_game.h"

namespace ads_test {

namespace {

constexpr const char* kAds = R"({
  "interstitial": {"active": true, "firstwaitTime": -1, "minWaitTime": -1, "networkOrder": ["kestrel", "osprey"],
                   "kestrel": {"androidAppId": "k-inter"},
                   "osprey": {"androidAppId": "osprey-app", "placementName": "interstitial"}},
  "rewarded": {"active": true, "networkOrder": ["kestrel", "osprey"], "kestrel": {"androidAppId": "k-video"},
               "osprey": {"placementName": "rewardedVideo"}, "restartInterstitialTimer": true},
  "specialRewarded": {"active": false, "kestrel": {"androidAppId": "k-special"}, "retryTimer": 30,
                      "useAsRewarded": false}})";

}  // namespace

void AdsManagerTest::SetUp() {
    engine::ResetRegistry::resetAll();
    engine::UiSystem::install();
    engine::Renderer::setScreenSize(1920, 1080);
    engine::Input::useScript();
    useSettings("");
    // Parsed afresh on each call, so a test that runs SetUp again for its next case loses the
    // edits made to the section for the previous one.
    ads = vorn::JsonNode::parse(kAds).document.value();
    vorn::ContentsData::setJson(vorn::JsonNode::parse(
        R"({"commonParams": {"totalDays": 60, "firstElectionYear": 2028, "startBudget": 300}})").document.value());
    vorn::CurrentGame::setJson(vorn::JsonNode::parse(R"({"partyShortName": "ABC", "leaderName": "Ada"})").document.value());
    services::AnalyticsService::addSink(analyticsEvents);
    services::SocialService::addSink(socialEvents);
    host = engine::GameObject::create("VornRules");
    host->dontDestroyOnLoad();
    engine::UiFactory::canvas("Canvas");
}

void AdsManagerTest::TearDown() {
    engine::ResetRegistry::resetAll();
    services::AnalyticsService::removeSink(analyticsEvents);
    services::SocialService::removeSink(socialEvents);
}

void AdsManagerTest::useSettings(const std::string& adsMembers) {
    std::string members = R"("fillRate": 1, "initSeconds": 0.5, "loadSeconds": 0.25, "interstitialSeconds": 3,
                             "rewardedSeconds": 4)";
    // The extra members follow the base ones inside the same "ads" object, so `"osprey":
    // {"fillRate": 0}` overrides one network while the general fill rate stays 1. Each call builds
    // the whole settings again, and extras from an earlier call are gone.
    if (!adsMembers.empty()) members += ", " + adsMembers;
    engine::Settings::setCurrent(engine::Settings::fromText(R"({"ads": {)" + members + "}}", "test settings"));
}

vorn::AdsManager* AdsManagerTest::start() {
    vorn::AdsManager* manager = vorn::AdsManager::create(*host, ads);
    // Covers 0.5 s of initialisation plus 0.25 s of loading with a margin. Raising either setting
    // towards a second would let tests run before the adverts are loaded.
    seconds(1.0f);
    return manager;
}

void AdsManagerTest::startAnalytics() {
    if (!host->getComponent<vorn::AnalyticsUtils>()) host->addComponent<vorn::AnalyticsUtils>();
    // The dependency check answers from a worker thread.
    for (int i = 0; i < 500 && !vorn::AnalyticsUtils::isReady; ++i) {
        engine::FrameLoop::runFrames(1);
        // Frames alone pass too quickly for the worker thread, so each turn also sleeps: 500 turns
        // of 10 ms give the 5 s limit.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(vorn::AnalyticsUtils::isReady);
    ASSERT_TRUE(services::SocialService::isInitialized());
}

// Adding a half rounds to the nearest frame, so 0.1 s is 6 frames and a product just under a whole
// number doesn't lose one.
void AdsManagerTest::seconds(float s) { engine::FrameLoop::runFrames(static_cast<int>(s * 60.0f + 0.5f)); }

void AdsManagerTest::closeAdvert() {
    engine::GameObject* close = engine::GameObject::find("AdOverlay/Panel/CloseButton");
    // A fatal assertion leaves only this helper. The calling test is marked as failed but carries
    // on with its next statement.
    ASSERT_NE(close, nullptr) << "no closable advert on screen";
    close->getComponent<engine::Button>()->click();
    seconds(0.1f);
}

void AdsManagerTest::watchToEndAndClose() {
    services::AdOverlay* overlay = services::AdOverlay::showing();
    ASSERT_NE(overlay, nullptr);
    // The extra 0.1 s, 6 frames, takes the advert past its end, so the close that follows counts
    // as a full view and not as an early exit.
    seconds(overlay->secondsLeft() + 0.1f);
    closeAdvert();
}

std::string AdsManagerTest::shownNetwork() {
    services::AdOverlay* overlay = services::AdOverlay::showing();
    return overlay ? overlay->network() : std::string();
}

}  // namespace ads_test
