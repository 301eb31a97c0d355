/*
 * Plays an advertising network whose adverts are separate shared objects with their own handlers.
 * Initialisation collects callbacks and answers them together; an advert then moves from loading
 * to loaded, showing and used. Answers travel through AdDelivery, and the showing itself is done
 * by AdOverlay. Load answers hold the advert weakly, while the overlay and the results of a
 * showing keep it alive until they are told.
 */
#include "services/ads/kestrel_ads.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/ads/ad_delivery.h"
#include "services/ads/ad_overlay.h"
#include "services/ads/ad_settings.h"

namespace services::kestrel {

namespace {

constexpr const char* kNetwork = "kestrel";

// Both flags are false before the first request, and at most one of them is true later. The
// waiting list holds callbacks that arrived before the network was ready.
struct SdkState {
    bool initialized = false;
    bool initializing = false;
    std::vector<std::function<void()>> waiting;
};

SdkState& sdk() {
    static SdkState state;
    // A static initialiser runs once, so the reset listener is added on the first call to sdk()
    // and not again on later ones.
    static const bool resets = [] {
        // A new world starts the network afresh.
        engine::World::addResetListener([] { state = SdkState{}; });
        return true;
    }();
    (void)resets;
    return state;
}

// Runs `work` on the advert later, if it still exists then.
template <class T, class F>
void deliver(const std::shared_ptr<T>& advert, float seconds, F work) {
    // The queued work does not keep the advert alive; if its last owner lets go before delivery,
    // the lock fails and nothing is called.
    std::weak_ptr<T> weak = advert;
    AdDelivery::after(seconds, [weak, work]() mutable {
        if (auto alive = weak.lock()) work(*alive);
    });
}

// What a showing led to reaches the advert even when the game dropped it meanwhile.
template <class T, class F>
void deliverKept(std::shared_ptr<T> advert, F work) {
    // The queued callback owns a share of the advert, so the object lives at least until the
    // callback has run or been dropped.
    AdDelivery::after(0.0f, [advert = std::move(advert), work]() mutable { work(*advert); });
}

}  // namespace

void MobileAds::initialize(std::function<void()> onReady) {
    SdkState& state = sdk();
    // A late caller is still answered through the queue, so onReady does not run inside this call.
    if (state.initialized) {
        if (onReady) AdDelivery::after(0.0f, std::move(onReady));
        return;
    }
    if (onReady) state.waiting.push_back(std::move(onReady));
    // Further callers during start-up just join the waiting list; one delayed answer serves them
    // all.
    if (state.initializing) return;
    state.initializing = true;
    AdDelivery::after(AdStandInSettings::current(kNetwork).initSeconds, [] {
        SdkState& s = sdk();
        // A world reset replaces the state and clears this flag, and an answer that finds it
        // cleared changes nothing.
        if (!s.initializing) return;
        s.initializing = false;
        s.initialized = true;
        engine::Log::info("kestrel: initialised");
        // The callbacks are moved to a local first, so the loop does not depend on the shared
        // state while they run.
        auto waiting = std::move(s.waiting);
        s.waiting.clear();
        for (auto& callback : waiting) callback();
    });
}

bool MobileAds::initialized() { return sdk().initialized; }

// Decides the outcome now and announces it after the load delay. A loaded advert that is loaded
// again goes back to Loading and may then fail.
void Advert::load() {
    if (state_ == State::Showing) {
        engine::Log::warning("kestrel: " + unitId_ + " is on screen; load ignored");
        return;
    }
    const AdStandInSettings settings = AdStandInSettings::current(kNetwork);
    state_ = State::Loading;
    // Two quick calls get numbers 1 and 2; when the first answer arrives it finds 2 and is
    // dropped, so just the latest request is answered.
    const int generation = ++loadGeneration_;
    std::string reason;
    // An empty reason means success. The draw comes last, so requests that fail for the other
    // reasons use up no random number. An advert requested before initialisation fails even if the
    // network becomes ready during the delay.
    if (!settings.enabled) {
        reason = "adverts are switched off";
    } else if (!MobileAds::initialized()) {
        reason = "not initialised";
    } else if (!settings.drawFill()) {
        reason = "no fill";
    }
    std::weak_ptr<Advert> weak = self();
    AdDelivery::after(settings.loadSeconds, [weak, generation, reason] {
        auto advert = weak.lock();
        if (!advert || advert->loadGeneration_ != generation || advert->state_ != State::Loading) return;
        if (reason.empty()) {
            // The state changes before the handler runs, so onLoaded can call show() straight
            // away.
            advert->state_ = State::Loaded;
            if (advert->onLoaded) advert->onLoaded();
        } else {
            advert->state_ = State::Idle;
            engine::Log::info("kestrel: " + advert->unitId_ + " failed to load: " + reason);
            if (advert->onFailedToLoad) advert->onFailedToLoad(reason);
        }
    });
}

std::shared_ptr<InterstitialAd> InterstitialAd::create(std::string unitId) {
    // The constructor is not public, which rules out std::make_shared here. Ownership by a
    // shared_ptr is required, because show() and self() call shared_from_this().
    return std::shared_ptr<InterstitialAd>(new InterstitialAd(std::move(unitId)));
}

bool InterstitialAd::show() {
    if (!isLoaded()) {
        engine::Log::warning("kestrel: interstitial " + unitId_ + " is not loaded");
        return false;
    }
    std::shared_ptr<InterstitialAd> keep = shared_from_this();
    AdOverlay* overlay = AdOverlay::open(
        kNetwork, AdFormat::Interstitial, AdStandInSettings::current(kNetwork).interstitialSeconds, nullptr,
        // The overlay keeps the advert alive until it has been told how the showing ended.
        [keep](AdOverlayEnd end) {
            // The state changes as soon as the overlay ends, but the handlers hear on a later
            // frame. One ending leads to either onLeftApplication or onClosed, not both.
            keep->state_ = State::Used;
            deliverKept(keep, [end](InterstitialAd& ad) {
                if (end == AdOverlayEnd::LeftApplication) {
                    if (ad.onLeftApplication) ad.onLeftApplication();
                } else if (ad.onClosed) {
                    ad.onClosed();
                }
            });
        });
    // The advert stays Loaded after this refusal and can be shown once the other one has gone.
    if (!overlay) {
        engine::Log::warning("kestrel: another advert is on screen");
        return false;
    }
    state_ = State::Showing;
    deliver(keep, 0.0f, [](InterstitialAd& ad) {
        if (ad.onOpened) ad.onOpened();
    });
    return true;
}

std::shared_ptr<RewardedAd> RewardedAd::create(std::string unitId) {
    return std::shared_ptr<RewardedAd>(new RewardedAd(std::move(unitId)));
}

void RewardedAd::show() {
    std::shared_ptr<RewardedAd> keep = shared_from_this();
    // Logs at once and queues onFailedToShow. It captures by reference, which works because it is
    // used just within this call; the queued part has its own copies.
    auto fail = [&](std::string reason) {
        engine::Log::warning("kestrel: rewarded " + unitId_ + " cannot show: " + reason);
        deliverKept(keep, [reason](RewardedAd& ad) {
            if (ad.onFailedToShow) ad.onFailedToShow(reason);
        });
    };
    if (!isLoaded()) return fail("not loaded");
    AdOverlay* overlay = AdOverlay::open(
        kNetwork, AdFormat::Rewarded, AdStandInSettings::current(kNetwork).rewardedSeconds,
        [keep] {
            // The reward is queued when the countdown ends, not when the advert is closed. Closing
            // with 3 s left therefore gives onClosed without onEarnedReward.
            deliverKept(keep, [](RewardedAd& ad) {
                if (ad.onEarnedReward) ad.onEarnedReward();
            });
        },
        [keep](AdOverlayEnd) {
            keep->state_ = State::Used;
            deliverKept(keep, [](RewardedAd& ad) {
                if (ad.onClosed) ad.onClosed();
            });
        });
    if (!overlay) return fail("another advert is on screen");
    state_ = State::Showing;
    deliver(keep, 0.0f, [](RewardedAd& ad) {
        if (ad.onOpened) ad.onOpened();
    });
}

}  // namespace services::kestrel
