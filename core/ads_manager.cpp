/*
 * Shows interstitials and rewarded videos from two networks and turns their separate events into
 * one answer per request. Start-up runs from create through awake to networksReady, which loads
 * the kestrel adverts; osprey gets its placements once, in awake. A show call parks the caller's
 * callback in a static slot and walks networkOrder until one network takes the request. The
 * network's closing, failing or finishing event then empties the slot through
 * invokeAndNullInterstitial or invokeAndNullRewarded. Ordinary and special rewarded requests share
 * one slot, so they cannot wait side by side.
 */
#include "core/ads_manager.h"

#include <utility>

#include "core/analytics_utils.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"

namespace vorn {

namespace {

// These texts are keys in the "Ads" section, the names matched against networkOrder and the sender
// in analytics, so they must stay equal to what the content uses.
constexpr const char* kKestrel = "kestrel";
constexpr const char* kOsprey = "osprey";

AnalyticsUtils* analytics() { return AnalyticsUtils::current(); }

}  // namespace

engine::Handle<AdsManager> AdsManager::instance;
AdsManager::Done AdsManager::intersitialResultAction;
AdsManager::RewardedAction AdsManager::rewardedResultAction;

// Awake does not run again for a component already in place, so a repeated start-up leaves the
// networks as initialised and only loads what is still lacking.
AdsManager* AdsManager::create(engine::GameObject& host, const JsonNode& ads) {
    // A start-up that runs again (after a sign-in change) finds the component in place; the
    // section it downloaded this time is the one to follow.
    if (AdsManager* existing = host.getComponent<AdsManager>()) {
        instance = existing;
        existing->takeSection(ads);
        return existing;
    }
    AdsManager* manager = nullptr;
    {
        // Awake waits for the scope, so it sees the section.
        engine::World::BuildScope scope;
        manager = host.addComponent<AdsManager>();
        manager->json = ads;
        instance = manager;
    }
    return manager;
}

void AdsManager::awake() {
    // The network callbacks hold a handle instead of `this`: they can arrive after the component
    // is destroyed, and the handle then tests false.
    engine::Handle<AdsManager> self = this;
    services::kestrel::MobileAds::initialize([self] {
        if (self) self->networksReady();
    });
    // Listening starts before initialize, so a notice sent during initialisation already has a
    // receiver.
    services::osprey::Ads::addListener(this);
    // One app id, read from the interstitial part, serves both placements, even when only rewarded
    // videos are active.
    services::osprey::Ads::initialize(json["interstitial"][kOsprey]["androidAppId"].str(),
                                      {{json["interstitial"][kOsprey]["placementName"].str(), services::AdFormat::Interstitial},
                                       {json["rewarded"][kOsprey]["placementName"].str(), services::AdFormat::Rewarded}});
    // Coming back to the foreground renews the adverts. A null pointer means that kind was never
    // loaded, and it stays that way here.
    pauseSubscription_ = engine::AppServices::current().onPause([self](bool paused) {
        if (paused || !self) return;
        if (self->interstitial) self->loadInterstitial();
        if (self->rewardedAd) self->loadRewarded();
        if (self->specialRewardedAd) self->loadSpecialRewarded();
    });
}

void AdsManager::onDestroy() {
    // osprey was given a raw pointer to this component, so it must be withdrawn before the object
    // goes.
    services::osprey::Ads::removeListener(this);
    pauseSubscription_.disconnect();
    // Cleared only while it still points here, so a later component that took over keeps its
    // place.
    if (instance.get() == this) instance = nullptr;
}

void AdsManager::takeSection(const JsonNode& ads) {
    json = ads;
    // Before the networks are up, their readiness reads the section anyway. After, what the
    // section now turns on loads; loaded adverts take new units at their next load.
    if (!networksReady_) return;
    if (interstitialsActive() && !interstitial) loadInterstitial();
    if (rewardedActive() && !rewardedAd) loadRewarded();
    if (specialActive() && !specialRewardedAd) {
        loadSpecialRewarded();
        // specialReloadCheck loops without end. The flag, shared with networksReady, keeps a
        // second loop from starting beside the first.
        if (!specialReloadStarted_) {
            specialReloadStarted_ = true;
            startRoutine(specialReloadCheck(json["specialRewarded"]["retryTimer"].n()));
        }
    }
}

void AdsManager::networksReady() {
    networksReady_ = true;
    if (interstitialsActive()) {
        // A value of -1 means no first wait. With firstwaitTime 60 and minWaitTime 90, a request
        // 30 seconds after readiness completes without an advert; one at 70 seconds passes and
        // starts the 90.
        const float firstWait = json["interstitial"]["firstwaitTime"].n();
        if (firstWait > -1.0f) startSpacingTimer(firstWait);
        loadInterstitial();
    }
    if (rewardedActive()) loadRewarded();
    if (specialActive()) {
        loadSpecialRewarded();
        if (!specialReloadStarted_) {
            specialReloadStarted_ = true;
            startRoutine(specialReloadCheck(json["specialRewarded"]["retryTimer"].n()));
        }
    }
}

// --- loading ---

void AdsManager::loadInterstitial() {
    interstitial = services::kestrel::InterstitialAd::create(json["interstitial"][kKestrel]["androidAppId"].str());
    engine::Handle<AdsManager> self = this;
    // Leaving the application through the advert ends the request just as closing does. The caller
    // is answered first, then the next advert starts loading.
    auto ended = [self] {
        if (!self) return;
        invokeAndNullInterstitial();
        self->loadInterstitial();
        if (AnalyticsUtils* a = analytics()) a->logInterstitialShown(kKestrel);
    };
    interstitial->onClosed = ended;
    interstitial->onLeftApplication = ended;
    interstitial->load();
}

void AdsManager::loadRewarded() {
    rewardedAd = services::kestrel::RewardedAd::create(json["rewarded"][kKestrel]["androidAppId"].str());
    engine::Handle<AdsManager> self = this;
    rewardedAd->onEarnedReward = [self] {
        if (!self) return;
        // Earning only sets the flag; the caller hears of it when the video closes. A video closed
        // early leaves the flag false and is answered with false.
        self->rewardEarned = true;
        if (AnalyticsUtils* a = analytics()) a->logRewardedShown(kKestrel);
    };
    rewardedAd->onClosed = [self] {
        if (!self) return;
        invokeAndNullRewarded(self->rewardEarned);
        self->loadRewarded();
    };
    rewardedAd->onFailedToShow = [self](const std::string&) {
        if (!self) return;
        invokeAndNullRewarded(false);
        self->loadRewarded();
    };
    rewardedAd->load();
}

void AdsManager::loadSpecialRewarded() {
    specialRewardedAd = services::kestrel::RewardedAd::create(json["specialRewarded"][kKestrel]["androidAppId"].str());
    engine::Handle<AdsManager> self = this;
    // The special video keeps its own earned flag but answers through the same slot as the
    // ordinary one.
    specialRewardedAd->onEarnedReward = [self] {
        if (!self) return;
        self->specialRewardEarned = true;
        if (AnalyticsUtils* a = analytics()) a->logSpecialRewardedShown(kKestrel);
    };
    specialRewardedAd->onClosed = [self] {
        if (self) invokeAndNullRewarded(self->specialRewardEarned);
    };
    // Reloading is left to the periodic check.
    specialRewardedAd->onFailedToShow = [self](const std::string&) {
        if (self) invokeAndNullRewarded(false);
    };
    specialRewardedAd->load();
}

engine::Routine AdsManager::specialReloadCheck(float period) {
    while (true) {
        co_await engine::WaitSeconds{period};
        // Replaces a video that is neither loaded nor on its way. With a period of 30, one that
        // drops into that state at second 5 is requested again at second 30. The period is fixed
        // when the loop starts; a section taken later does not change it.
        if (specialRewardedAd && !specialRewardedAd->isLoaded() && !specialRewardedAd->isLoading()) loadSpecialRewarded();
    }
}

// --- interstitials ---

void AdsManager::startSpacingTimer(float seconds) {
    // The old timer is stopped first, so the wait counts in full from now and the handle follows
    // the only running timer.
    intersititalTimer.stop();
    intersititalTimer = startRoutine(spacingTimer(seconds));
}

// The routine does nothing after waiting: whether it is still running is all that
// spacingCheckPasses needs to know.
engine::Routine AdsManager::spacingTimer(float seconds) { co_await engine::WaitSeconds{seconds}; }

// Passing has a side effect: it starts the next wait, so call it once per request. The wait counts
// from the request, whether or not a network then has an advert. A minWaitTime of -1 switches
// spacing off, the first wait included.
bool AdsManager::spacingCheckPasses() {
    const float minWait = minWaitTime();
    if (minWait <= -1.0f) return true;
    if (intersititalTimer.isRunning()) return false;
    startSpacingTimer(minWait);
    return true;
}

void AdsManager::showInterstitial(Done _action) {
    AdsManager* self = instance.get();
    // The spacing check comes last because it starts the timer; a request refused for another
    // reason must not use up the wait.
    if (!self || !self->interstitialsActive() || !self->spacingCheckPasses()) {
        if (_action) _action();
        return;
    }
    // An earlier caller still waiting gets its answer before it is replaced.
    invokeAndNullInterstitial();
    // Stored before any network is tried, so an advert that ends at once still finds its caller.
    intersitialResultAction = std::move(_action);
    for (const JsonNode& network : self->json["interstitial"]["networkOrder"]) {
        if (self->tryShowInterstitial(network.str())) return;
    }
    invokeAndNullInterstitial();
}

// True means the network has taken the request and its events will give the answer; false sends
// the caller on to the next network.
bool AdsManager::tryShowInterstitial(const std::string& network) {
    if (network == kKestrel) return interstitial && interstitial->isLoaded() && interstitial->show();
    if (network == kOsprey) {
        const std::string placement = json["interstitial"][kOsprey]["placementName"].str();
        if (!services::osprey::Ads::isReady(placement)) return false;
        services::osprey::Ads::show(placement);
        // osprey interstitials are logged as they are shown, kestrel ones when they end.
        if (AnalyticsUtils* a = analytics()) a->logInterstitialShown(kOsprey);
        return true;
    }
    return false;
}

void AdsManager::invokeAndNullInterstitial() {
    // The slot is emptied before the call, so a callback that requests another advert can store
    // its own without it being wiped. The explicit null is needed because a moved-from
    // std::function has no specified content.
    Done action = std::move(intersitialResultAction);
    intersitialResultAction = nullptr;
    if (action) action();
}

// --- rewarded videos ---

void AdsManager::showRewarded(RewardedAction _action) {
    AdsManager* self = instance.get();
    if (!self) {
        if (_action) _action(false);
        return;
    }
    if (rewardedResultAction) {
        RewardedAction earlier = std::move(rewardedResultAction);
        rewardedResultAction = nullptr;
        earlier(false);
    }
    rewardedResultAction = std::move(_action);
    if (self->rewardedActive()) {
        // Both flags are cleared because tryShowRewarded may pick the special video for an
        // ordinary request, and a leftover true would pay out a video closed early.
        self->rewardEarned = false;
        self->specialRewardEarned = false;
        for (const JsonNode& network : self->json["rewarded"]["networkOrder"]) {
            if (self->tryShowRewarded(network.str())) return;
        }
    }
    invokeAndNullRewarded(false);
}

bool AdsManager::tryShowRewarded(const std::string& network) {
    if (network == kKestrel) {
        // With useAsRewarded on, a loaded special video goes first and the ordinary one is kept
        // for later.
        if (json["specialRewarded"].isTrue("useAsRewarded") && specialRewardedAd && specialRewardedAd->isLoaded()) {
            specialRewardedAd->show();
            return true;
        }
        if (rewardedAd && rewardedAd->isLoaded()) {
            rewardedAd->show();
            return true;
        }
        return false;
    }
    if (network == kOsprey) {
        const std::string placement = json["rewarded"][kOsprey]["placementName"].str();
        if (!services::osprey::Ads::isReady(placement)) return false;
        services::osprey::Ads::show(placement);
        return true;
    }
    return false;
}

void AdsManager::showSpecialRewarded(RewardedAction _action) {
    AdsManager* self = instance.get();
    // Checked before the slot is touched: a request that cannot be served gets false and leaves an
    // earlier waiting caller alone. No other network is tried.
    if (!self || !self->specialActive() || !self->specialRewardedAd || !self->specialRewardedAd->isLoaded()) {
        if (_action) _action(false);
        return;
    }
    if (rewardedResultAction) {
        RewardedAction earlier = std::move(rewardedResultAction);
        rewardedResultAction = nullptr;
        earlier(false);
    }
    rewardedResultAction = std::move(_action);
    self->specialRewardEarned = false;
    self->specialRewardedAd->show();
}

bool AdsManager::isSpecialRewardedReady() {
    AdsManager* self = instance.get();
    // The same conditions as in showSpecialRewarded, so a true answer holds for a request made
    // straight away.
    return self && self->specialActive() && self->specialRewardedAd && self->specialRewardedAd->isLoaded();
}

bool AdsManager::isRewardedReady() {
    AdsManager* self = instance.get();
    if (!self || !self->rewardedActive()) return false;
    if (self->specialRewardedAd && self->specialRewardedAd->isLoaded()) return true;
    if (self->rewardedAd && self->rewardedAd->isLoaded()) return true;
    return services::osprey::Ads::isReady(self->json["rewarded"][kOsprey]["placementName"].str());
}

void AdsManager::invokeAndNullRewarded(bool result) {
    engine::Log::info(std::string("invokeAndNullRewarded ") + (result ? "True" : "False"));
    // Without a waiting caller nothing happens, not even the timer restart.
    if (!rewardedResultAction) return;
    AdsManager* self = instance.get();
    // With minWaitTime 90 and 10 seconds left, an earned reward sets the wait back to 90, while an
    // unearned one leaves the 10. At -1 there is no spacing to restart.
    if (result && self && self->json["rewarded"].isTrue("restartInterstitialTimer") && self->minWaitTime() > -1.0f) {
        // An earned reward postpones the next interstitial.
        self->startSpacingTimer(self->minWaitTime());
    }
    RewardedAction action = std::move(rewardedResultAction);
    rewardedResultAction = nullptr;
    action(result);
}

// --- osprey ---

void AdsManager::onOspreyReady(const std::string& placementId) {
    engine::Log::info("osprey: placement ready: " + placementId);
}

void AdsManager::onOspreyStart(const std::string& placementId) {
    engine::Log::info("osprey: showing " + placementId);
}

void AdsManager::onOspreyFinish(const std::string& placementId, services::osprey::FinishState state) {
    // Both kinds end in this one event and are told apart by placement name alone, so the two
    // names must differ. For an interstitial the state does not matter: a skipped one also
    // completes the request.
    if (placementId == json["interstitial"][kOsprey]["placementName"].str()) {
        invokeAndNullInterstitial();
        return;
    }
    if (placementId != json["rewarded"][kOsprey]["placementName"].str() || !rewardedResultAction) return;
    // Only a video watched to its end counts as earned; skipped and failed ones both answer false.
    if (state == services::osprey::FinishState::Completed) {
        if (AnalyticsUtils* a = analytics()) a->logRewardedShown(kOsprey);
        invokeAndNullRewarded(true);
    } else {
        engine::Log::warning(std::string("osprey: rewarded video ") +
                             (state == services::osprey::FinishState::Skipped ? "skipped" : "failed"));
        invokeAndNullRewarded(false);
    }
}

void AdsManager::onOspreyError(const std::string& message) { engine::Log::warning("osprey: " + message); }

namespace {
// The statics outlive a world, so a reset has to clear them. Callbacks still waiting are dropped
// without being called.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("AdsManager", [] {
    AdsManager::instance = {};
    AdsManager::intersitialResultAction = nullptr;
    AdsManager::rewardedResultAction = nullptr;
});
}  // namespace

}  // namespace vorn
