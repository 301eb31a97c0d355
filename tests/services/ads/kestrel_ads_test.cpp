#include <string>
#include <vector>

#include "ads_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "services/ads/ad_overlay.h"
#include "services/ads/kestrel_ads.h"

namespace ads_test {
namespace {

using services::AdOverlay;
using services::kestrel::InterstitialAd;
using services::kestrel::MobileAds;
using services::kestrel::RewardedAd;

class KestrelTest : public AdsTest {
protected:
    // Runs frames until the callback has fired, so the reference to the local flag is not used
    // after the return. A failed ASSERT in here leaves just this helper, not the calling test.
    void initialize() {
        bool ready = false;
        MobileAds::initialize([&] { ready = true; });
        ASSERT_TRUE(engine::FrameLoop::runUntil([&] { return ready; }, 120));
    }
    // Loads and reports the events an advert heard, in order.
    template <class Ad>
    void watch(Ad& ad) {
        // Has to be called before load() for the load outcome to be recorded. Tests that care
        // about rewards or leaving the application set those callbacks themselves.
        ad.onLoaded = [this] { heard.push_back("loaded"); };
        ad.onFailedToLoad = [this](const std::string& reason) { heard.push_back("failed to load: " + reason); };
        ad.onOpened = [this] { heard.push_back("opened"); };
        ad.onClosed = [this] { heard.push_back("closed"); };
    }
    // The lookup yields null for a button that is hidden, so clicking too early fails the test
    // with the path instead of dereferencing null.
    static void click(const char* path) {
        engine::GameObject* object = engine::GameObject::find(path);
        ASSERT_NE(object, nullptr) << path;
        object->getComponent<engine::Button>()->click();
    }
    // Collects from every watched advert of a test, so tests that run several rounds clear it
    // between them.
    std::vector<std::string> heard;
};

// The first 0.3 s is 18 frames, short of the 0.5 s delay; the second brings the total to 0.6 s,
// past it.
TEST_F(KestrelTest, ReportsReadyOnlyAfterItsDelay) {
    bool ready = false;
    MobileAds::initialize([&] { ready = true; });
    seconds(0.3f);
    EXPECT_FALSE(ready);
    EXPECT_FALSE(MobileAds::initialized());
    seconds(0.3f);
    EXPECT_TRUE(ready);
    EXPECT_TRUE(MobileAds::initialized());
}

TEST_F(KestrelTest, LoadOutcomeFollowsTheSettings) {
    struct Case {
        const char* name;
        std::string settings;
        bool initialize;
        std::string expected;
    };
    // The extra text is appended after the fixture's own values. The "no fill" row therefore names
    // fillRate twice, 1 and then 0, and relies on the later one winning.
    const std::vector<Case> cases = {
        {"filled", adSettings(), true, "loaded"},
        {"no fill", adSettings(R"(, "fillRate": 0)"), true, "failed to load: no fill"},
        {"switched off", adSettings(R"(, "standIns": false)"), true, "failed to load: adverts are switched off"},
        {"before initialisation", adSettings(), false, "failed to load: not initialised"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the network back to uninitialised. Without it the last row would inherit the
        // initialisation done by the rows before it.
        engine::World::reset();
        heard.clear();
        useSettings(c.settings);
        if (c.initialize) initialize();
        auto ad = InterstitialAd::create("unit");
        watch(*ad);
        ad->load();
        // A load that is bound to fail also starts out as loading, because the outcome is reported
        // on a later frame.
        EXPECT_TRUE(ad->isLoading());
        seconds(0.5f);
        // Exactly one event: an advert reports either loaded or failed, not both.
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard[0], c.expected);
        EXPECT_EQ(ad->isLoaded(), c.expected == "loaded");
    }
}

TEST_F(KestrelTest, InterstitialClosesOnlyAfterItsCountdownAndOnlyOnce) {
    initialize();
    auto ad = InterstitialAd::create("unit");
    watch(*ad);
    ad->load();
    seconds(0.5f);
    ASSERT_TRUE(ad->show());
    EXPECT_FALSE(ad->isLoaded());  // an advert shows once
    EXPECT_FALSE(ad->show());
    AdOverlay* overlay = AdOverlay::showing();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(engine::GameObject::find("AdOverlay/Panel/CloseButton"), nullptr);  // hidden during the countdown
    // Calls the handler directly, past the hidden button, to check that the overlay itself refuses
    // to close during the countdown.
    overlay->onCloseClick();
    seconds(1.0f);
    EXPECT_NE(AdOverlay::showing(), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opened"}));

    // Together with the second above this makes 3.5 s, past the 3 s countdown, so the close button
    // now exists to be clicked.
    seconds(2.5f);
    click("AdOverlay/Panel/CloseButton");
    // The overlay stops counting as showing at the click itself; its object and the closed
    // notification are checked a few frames later.
    EXPECT_EQ(AdOverlay::showing(), nullptr);
    seconds(0.1f);
    EXPECT_EQ(engine::GameObject::find("AdOverlay"), nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opened", "closed"}));
}

TEST_F(KestrelTest, InterstitialCountsDownWhileTheGameIsPaused) {
    initialize();
    auto ad = InterstitialAd::create("unit");
    ad->load();
    seconds(0.5f);
    // Set after the load is done, so just the countdown runs at time scale zero. It must go by
    // unscaled time, or a paused game could not get rid of the advert.
    engine::Time::setTimeScale(0.0f);
    ASSERT_TRUE(ad->show());
    seconds(3.5f);
    EXPECT_TRUE(AdOverlay::showing()->countdownFinished());
    EXPECT_NE(engine::GameObject::find("AdOverlay/Panel/CloseButton"), nullptr);
}

TEST_F(KestrelTest, InstallLeavesTheApplication) {
    initialize();
    auto ad = InterstitialAd::create("unit");
    watch(*ad);
    ad->onLeftApplication = [this] { heard.push_back("left application"); };
    ad->load();
    seconds(0.5f);
    ASSERT_TRUE(ad->show());
    click("AdOverlay/Panel/InstallButton");
    seconds(0.1f);
    // There is no "closed" in the list: pressing install does not by itself end the showing.
    EXPECT_EQ(heard, (std::vector<std::string>{"loaded", "opened", "left application"}));
}

TEST_F(KestrelTest, RewardedVideoEarnsOnlyWhenWatchedToTheEnd) {
    initialize();
    for (bool watchToEnd : {false, true}) {
        SCOPED_TRACE(watchToEnd ? "watched" : "closed early");
        heard.clear();
        auto ad = RewardedAd::create("unit");
        watch(*ad);
        ad->onEarnedReward = [this] { heard.push_back("earned"); };
        ad->load();
        seconds(0.5f);
        ad->show();
        // The close button is there from the start of a rewarded video.
        ASSERT_NE(engine::GameObject::find("AdOverlay/Panel/CloseButton"), nullptr);
        // The video lasts 4 s: 2.0 s is closing early and 4.2 s is just past the end. The reward
        // has to be heard before the close.
        seconds(watchToEnd ? 4.2f : 2.0f);
        click("AdOverlay/Panel/CloseButton");
        seconds(0.1f);
        const std::vector<std::string> expected =
            watchToEnd ? std::vector<std::string>{"loaded", "opened", "earned", "closed"}
                       : std::vector<std::string>{"loaded", "opened", "closed"};
        EXPECT_EQ(heard, expected);
    }
}

TEST_F(KestrelTest, RewardedVideoThatCannotShowSaysSo) {
    initialize();
    auto first = RewardedAd::create("a");
    auto second = RewardedAd::create("b");
    std::vector<std::string> reasons;
    second->onFailedToShow = [&](const std::string& reason) { reasons.push_back(reason); };
    // This refusal is delivered during the 0.5 s wait below. The second one, made while the first
    // advert is showing, is still pending right after the call, hence one reason at first and two
    // after 0.1 s.
    second->show();  // not loaded
    first->load();
    second->load();
    seconds(0.5f);
    first->show();
    second->show();  // another advert is on screen
    EXPECT_EQ(reasons.size(), 1u);  // notifications come on a later frame
    seconds(0.1f);
    EXPECT_EQ(reasons, (std::vector<std::string>{"not loaded", "another advert is on screen"}));
}

TEST_F(KestrelTest, OverlayCoversEveryCanvasAndCatchesThePointer) {
    // A game canvas with sorting order 100 gives the overlay something it has to lie above.
    engine::GameObject* game = engine::UiFactory::canvas("Canvas", 100);
    engine::UiFactory::button(*game, "Play", "Label", "Play", engine::Color::white(), engine::Color::black());
    initialize();
    auto ad = InterstitialAd::create("unit");
    ad->load();
    seconds(0.5f);
    ASSERT_TRUE(ad->show());
    seconds(0.1f);
    // The middle of the 1920x1080 screen, where the overlay must be what the pointer hits.
    engine::Graphic* top = engine::EventSystem::raycast({960.0f, 540.0f});
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->gameObject().isChildOf(*engine::GameObject::find("AdOverlay")));
    EXPECT_GT(engine::GameObject::find("AdOverlay")->getComponent<engine::Canvas>()->sortingOrder, 100);

    // Drawn last, over the whole screen.
    engine::Graphic* last = nullptr;
    // Each visited entry overwrites the last, so what remains is the graphic drawn on top of all
    // others.
    engine::UiSystem::walk([&](const engine::UiSystem::Entry& entry) { last = entry.graphic; });
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(last->gameObject().isChildOf(*engine::GameObject::find("AdOverlay")));
    const engine::Rect screen =
        engine::GameObject::find("AdOverlay/Backdrop")->getComponent<engine::RectTransform>()->screenRect();
    EXPECT_NEAR(screen.width, 1920.0f, 0.5f);
    EXPECT_NEAR(screen.height, 1080.0f, 0.5f);
}

TEST_F(KestrelTest, OverlayIsKeptAcrossLoadsAndKeepsItsAdvertUntilItCloses) {
    initialize();
    auto ad = InterstitialAd::create("unit");
    watch(*ad);
    ad->load();
    seconds(0.5f);
    ASSERT_TRUE(ad->show());
    EXPECT_TRUE(engine::GameObject::find("AdOverlay")->keptAcrossLoads());
    ad.reset();  // the overlay keeps it until the showing ended
    seconds(3.5f);
    click("AdOverlay/Panel/CloseButton");
    seconds(0.1f);
    // If the overlay did not hold the advert, the callbacks set by watch() would have gone with it
    // and "closed" would not arrive.
    EXPECT_EQ(heard.back(), "closed");
}

}  // namespace
}  // namespace ads_test
