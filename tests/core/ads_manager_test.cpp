/*
 * Checks when adverts are shown, which network supplies them and that each caller gets exactly one
 * answer. Tests adjust the advert section and network settings before start, because the component
 * is created there, then make requests through static calls and read the result from the overlay
 * and from an Answers object. Spacing tests depend on adding up the seconds run so far, including
 * those spent watching adverts. Tests with several cases rebuild the world inside the loop so that
 * no timer or loaded advert passes from one case to the next.
 */
#include <string>
#include <vector>

#include "ads_manager_fixture.h"
#include "core/ads_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/app_services.h"
#include "services/ads/ad_overlay.h"

namespace ads_test {
namespace {

using services::AdOverlay;
using vorn::AdsManager;

// Counts how often each callback ran and with what.
struct Answers {
    int done = 0;
    // Keeps every answer and not just the last, so a callback that runs twice gives two entries
    // and fails a comparison with a one-element vector.
    std::vector<bool> rewarded;
    AdsManager::Done interstitial() {
        // Captures the object's address, so an Answers must stay in place and outlive any request
        // still waiting on it.
        return [this] { ++done; };
    }
    AdsManager::RewardedAction video() {
        return [this](bool earned) { rewarded.push_back(earned); };
    }
};

// This test never calls start, so the static requests find no component. Callers still get their
// answer, and a video that was not shown counts as not earned.
TEST_F(AdsManagerTest, WithoutTheComponentEveryRequestCompletesAtOnce) {
    Answers answers;
    AdsManager::showInterstitial(answers.interstitial());
    AdsManager::showRewarded(answers.video());
    EXPECT_EQ(answers.done, 1);
    EXPECT_EQ(answers.rewarded, std::vector<bool>{false});
    EXPECT_FALSE(AdsManager::isRewardedReady());
}

TEST_F(AdsManagerTest, TwoClosingsWithinMinWaitTimeShowOneInterstitial) {
    ads["interstitial"]["minWaitTime"] = 120;
    start();
    Answers answers;
    AdsManager::showInterstitial(answers.interstitial());
    EXPECT_EQ(shownNetwork(), "kestrel");
    EXPECT_EQ(answers.done, 0);  // waits for the advert
    watchToEndAndClose();
    EXPECT_EQ(answers.done, 1);

    // Watching took about 3.2 s (3 s of advert and two margins of 0.1 s), so this request comes
    // about 103 s after the first, inside the 120 s. The 20 s added below bring it to about 123 s.
    seconds(100.0f);
    AdsManager::showInterstitial(answers.interstitial());
    EXPECT_EQ(answers.done, 2);  // at once
    EXPECT_EQ(AdOverlay::showing(), nullptr);

    seconds(20.0f);  // 120 s after the first
    AdsManager::showInterstitial(answers.interstitial());
    EXPECT_EQ(shownNetwork(), "kestrel");
    watchToEndAndClose();
    EXPECT_EQ(answers.done, 3);
}

TEST_F(AdsManagerTest, SpacingRunsOnGameTime) {
    ads["interstitial"]["minWaitTime"] = 10;
    start();
    Answers answers;
    AdsManager::showInterstitial(answers.interstitial());
    watchToEndAndClose();
    // With the scale at 0 the 30 s of frames add no game time. Only the 3 s or so spent on the
    // advert count towards the 10 s, so the next request completes without an advert; a timer on
    // real time would have let it through.
    engine::Time::setTimeScale(0.0f);
    seconds(30.0f);
    engine::Time::setTimeScale(1.0f);
    AdsManager::showInterstitial(answers.interstitial());
    EXPECT_EQ(AdOverlay::showing(), nullptr);
    EXPECT_EQ(answers.done, 2);
}

TEST_F(AdsManagerTest, FirstWaitTimeHoldsBackTheFirstInterstitial) {
    // Only spacing counts timers, and spacing needs a "minWaitTime".
    ads["interstitial"]["firstwaitTime"] = 60;
    ads["interstitial"]["minWaitTime"] = 30;
    start();
    Answers answers;
    AdsManager::showInterstitial(answers.interstitial());
    EXPECT_EQ(answers.done, 1);
    EXPECT_EQ(AdOverlay::showing(), nullptr);
    // Together with the second already run in start, this puts the second request about 61 s after
    // creation, just past the 60 s first wait.
    seconds(60.0f);
    AdsManager::showInterstitial(answers.interstitial());
    EXPECT_NE(AdOverlay::showing(), nullptr);
}

TEST_F(AdsManagerTest, EarnedRewardPostponesTheNextInterstitialByAFullMinWaitTime) {
    for (bool restart : {true, false}) {
        SCOPED_TRACE(restart ? "restartInterstitialTimer" : "no restart");
        // The framework has already run SetUp once before the body, so each pass tears that world
        // down before building its own. The framework's final TearDown then matches the last SetUp
        // made here.
        TearDown();
        SetUp();
        ads["interstitial"]["minWaitTime"] = 120;
        ads["rewarded"]["restartInterstitialTimer"] = restart;
        start();
        Answers answers;
        AdsManager::showInterstitial(answers.interstitial());
        watchToEndAndClose();  // the spacing timer runs from the request: 120 s
        seconds(100.0f);
        AdsManager::showRewarded(answers.video());
        watchToEndAndClose();  // about 104 s
        ASSERT_EQ(answers.rewarded, std::vector<bool>{true});

        // About 137 s since the first request, so the original 120 s timer has run out. One
        // restarted by the reward at about 107 s still has some 90 s to go, which is why only the
        // pass without a restart shows an advert.
        seconds(30.0f);  // past the first timer, inside a restarted one
        AdsManager::showInterstitial(answers.interstitial());
        EXPECT_EQ(AdOverlay::showing() != nullptr, !restart);
        // In this pass the advert is still on screen and nothing is left to check. The next
        // TearDown clears it away.
        if (!restart) continue;
        EXPECT_EQ(answers.done, 2);
        // Brings the clock to about 232 s, roughly 125 s after the reward.
        seconds(95.0f);  // a full 120 s after the reward
        AdsManager::showInterstitial(answers.interstitial());
        EXPECT_NE(AdOverlay::showing(), nullptr);
    }
}

TEST_F(AdsManagerTest, NetworkOrderFallsBackWhenTheFirstIsNotReady) {
    struct Case {
        const char* settings;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {R"("osprey": {"fillRate": 0})", "kestrel"},
        {"", "osprey"},
        {R"("osprey": {"fillRate": 0}, "kestrel": {"fillRate": 0})", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings);
        TearDown();
        SetUp();
        // Must come after SetUp, which installs the default settings, and before start, which
        // initialises the networks and loads their first adverts.
        useSettings(c.settings);
        // Reverses the order in kAds, so kestrel can appear only as a fallback: with osprey unable
        // to fill, the first case expects kestrel, while the second, with both filled, expects
        // osprey.
        ads["interstitial"]["networkOrder"] = vorn::JsonNode::parse(R"(["osprey", "kestrel"])").document.value();
        ads["rewarded"]["networkOrder"] = vorn::JsonNode::parse(R"(["osprey", "kestrel"])").document.value();
        start();
        Answers answers;
        AdsManager::showInterstitial(answers.interstitial());
        EXPECT_EQ(shownNetwork(), c.expected);
        if (!c.expected.empty()) watchToEndAndClose();
        // Holds for the third case too: with no network able to fill, the caller is still answered
        // once and the game can go on.
        EXPECT_EQ(answers.done, 1);

        seconds(0.5f);
        AdsManager::showRewarded(answers.video());
        EXPECT_EQ(shownNetwork(), c.expected);
        if (!c.expected.empty()) watchToEndAndClose();
        EXPECT_EQ(answers.rewarded, std::vector<bool>{!c.expected.empty()});
    }
}

// The networks are filled as usual here, so the refusal comes from the section's "active" switch
// and not from a lack of adverts.
TEST_F(AdsManagerTest, RewardedRequestWhileInactiveAnswersFalseAtOnce) {
    ads["rewarded"]["active"] = false;
    start();
    Answers answers;
    AdsManager::showRewarded(answers.video());
    EXPECT_EQ(answers.rewarded, std::vector<bool>{false});
    EXPECT_EQ(AdOverlay::showing(), nullptr);
    EXPECT_FALSE(AdsManager::isRewardedReady());
}

TEST_F(AdsManagerTest, RewardedResultOnEveryNetworkAndEnding) {
    struct Case {
        const char* name;
        const char* settings;
        bool watch;
        std::vector<bool> expected;
    };
    const std::vector<Case> cases = {
        {"kestrel watched", "", true, {true}},
        {"kestrel closed early", "", false, {false}},
        {"osprey watched", R"("kestrel": {"fillRate": 0})", true, {true}},
        {"osprey skipped", R"("kestrel": {"fillRate": 0})", false, {false}},
        {"nothing filled", R"("fillRate": 0)", false, {false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        useSettings(c.settings);
        start();
        Answers answers;
        AdsManager::showRewarded(answers.video());
        // When nothing fills there is no overlay, and the close helper would fail its own
        // assertion.
        if (AdOverlay::showing()) {
            if (c.watch) {
                watchToEndAndClose();
            } else {
                // One second into a 4 s video, so closing it now ends it before the reward is
                // earned.
                seconds(1.0f);
                closeAdvert();
            }
        }
        seconds(1.0f);
        EXPECT_EQ(answers.rewarded, c.expected);
        // The waiting callback is held in a static slot. It has to be empty after every ending, or
        // a later request would answer this caller a second time.
        EXPECT_EQ(AdsManager::rewardedResultAction, nullptr);
    }
}

TEST_F(AdsManagerTest, NewRequestAnswersTheWaitingCallerFirst) {
    start();
    Answers first;
    Answers second;
    AdsManager::showRewarded(first.video());
    ASSERT_EQ(shownNetwork(), "kestrel");
    // The second request answers the first caller with false straight away, while the first
    // caller's video is still on screen. Watching that video to its end then rewards nobody, since
    // the second caller never had one shown.
    AdsManager::showRewarded(second.video());
    EXPECT_EQ(first.rewarded, std::vector<bool>{false});
    watchToEndAndClose();
    seconds(1.0f);
    // The second could not show over the first; each caller heard exactly once.
    EXPECT_EQ(first.rewarded, std::vector<bool>{false});
    EXPECT_EQ(second.rewarded, std::vector<bool>{false});

    seconds(1.0f);
    AdsManager::showInterstitial(first.interstitial());
    ASSERT_NE(AdOverlay::showing(), nullptr);
    // Interstitials follow the same rule: the first caller is released at once, and closing the
    // advert on screen must not call it again.
    AdsManager::showInterstitial(second.interstitial());
    EXPECT_EQ(first.done, 1);
    watchToEndAndClose();
    seconds(1.0f);
    EXPECT_EQ(first.done, 1);
    EXPECT_EQ(second.done, 1);
}

TEST_F(AdsManagerTest, SpecialVideoStandsInAndIsReloadedByItsCheck) {
    ads["specialRewarded"]["active"] = true;
    ads["specialRewarded"]["useAsRewarded"] = true;
    ads["specialRewarded"]["retryTimer"] = 5;
    AdsManager* manager = start();
    ASSERT_TRUE(manager->specialRewardedAd && manager->specialRewardedAd->isLoaded());
    EXPECT_TRUE(AdsManager::isSpecialRewardedReady());
    Answers answers;
    AdsManager::showRewarded(answers.video());
    EXPECT_TRUE(manager->rewardedAd->isLoaded());  // the special one is on screen
    watchToEndAndClose();
    EXPECT_EQ(answers.rewarded, std::vector<bool>{true});
    EXPECT_TRUE(manager->specialRewardEarned);
    EXPECT_FALSE(AdsManager::isSpecialRewardedReady());
    // Long enough for a check that comes every 5 s (the retryTimer above) to fall due and for the
    // 0.25 s load to finish.
    seconds(6.0f);
    EXPECT_TRUE(AdsManager::isSpecialRewardedReady());
}

TEST_F(AdsManagerTest, ASecondStartUpKeepsTheOneComponent) {
    AdsManager* first = start();
    // The create call returns the existing component and adds no other, so the pointer, the host's
    // component count and the static instance must all agree.
    EXPECT_EQ(AdsManager::create(*host, ads), first);
    EXPECT_EQ(host->getComponents<AdsManager>().size(), 1u);
    EXPECT_EQ(AdsManager::instance.get(), first);
}

TEST_F(AdsManagerTest, ASecondStartUpHandsTheKeptComponentTheNewSection) {
    ads["interstitial"]["active"] = false;
    AdsManager* kept = start();
    Answers answers;
    AdsManager::showInterstitial(answers.interstitial());
    EXPECT_EQ(answers.done, 1);
    EXPECT_EQ(AdOverlay::showing(), nullptr);

    // A deep copy keeps the edit below out of the section the component already holds, so the
    // later check on its json proves that create passed the new one on.
    vorn::JsonNode downloaded = ads.deepCopy();
    downloaded["interstitial"]["active"] = true;
    EXPECT_EQ(AdsManager::create(*host, downloaded), kept);
    EXPECT_TRUE(kept->json["interstitial"].isTrue("active"));
    seconds(0.5f);
    AdsManager::showInterstitial(answers.interstitial());
    EXPECT_EQ(shownNetwork(), "kestrel");
    watchToEndAndClose();
    EXPECT_EQ(answers.done, 2);
}

TEST_F(AdsManagerTest, ResumingLoadsEveryAdvertAfresh) {
    AdsManager* manager = start();
    auto interstitial = manager->interstitial;
    auto video = manager->rewardedAd;
    engine::AppServices::current().notifyPause(true);
    // Pausing alone leaves the advert objects as they were; only the resume replaces them. The new
    // ones start unloaded and need the half second below.
    EXPECT_EQ(manager->interstitial, interstitial);
    engine::AppServices::current().notifyPause(false);
    EXPECT_NE(manager->interstitial, interstitial);
    EXPECT_NE(manager->rewardedAd, video);
    seconds(0.5f);
    EXPECT_TRUE(manager->interstitial->isLoaded());
    EXPECT_TRUE(AdsManager::isRewardedReady());
}

TEST_F(AdsManagerTest, ShownAdvertsAreReportedWithTheirNetwork) {
    // Comes before start so that analytics is ready by the time the first advert is shown and its
    // event reaches the recorder.
    startAnalytics();
    AdsManager* manager = start();
    Answers answers;
    AdsManager::showInterstitial(answers.interstitial());
    watchToEndAndClose();
    AdsManager::showRewarded(answers.video());
    watchToEndAndClose();
    useSettings(R"("kestrel": {"fillRate": 0})");
    // Runs under the changed settings, where kestrel no longer fills, so the next interstitial
    // comes from osprey and gives the third expected entry.
    manager->interstitial->load();
    seconds(0.5f);
    AdsManager::showInterstitial(answers.interstitial());
    watchToEndAndClose();

    std::vector<std::string> shown;
    for (const auto& event : analyticsEvents->events()) {
        // Keeps only events that carry a "sender", so others recorded in the same sink don't
        // disturb the expected list.
        if (const auto* sender = event.param("sender")) shown.push_back(event.name + " " + std::get<std::string>(*sender));
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"interstitial_shown kestrel", "rewarded_shown kestrel",
                                               "interstitial_shown osprey"}));
}

}  // namespace
}  // namespace ads_test
