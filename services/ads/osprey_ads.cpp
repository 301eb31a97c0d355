/*
 * Plays an advertising network that keeps named placements filled and tells registered listeners
 * what happens to them. Initialisation records the placements and, after a delay, starts a load
 * for each; showing one uses up its advert, and the end of the showing asks for the next. Delayed
 * answers carry the generation they were made in and are ignored if a world reset has raised it
 * since. Notifications go through AdDelivery, and the showing itself through AdOverlay.
 */
#include "services/ads/osprey_ads.h"

#include <algorithm>
#include <functional>
#include <map>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "services/ads/ad_delivery.h"
#include "services/ads/ad_settings.h"

namespace services::osprey {

namespace {

constexpr const char* kNetwork = "osprey";

// With both flags false the placement has no advert and no request under way, which is the state
// from which load() can start one.
struct PlacementState {
    AdFormat format = AdFormat::Interstitial;
    bool loading = false;
    bool ready = false;
};

struct SdkState {
    int generation = 0;  // answers of an earlier world are dropped
    bool initialized = false;
    bool initializing = false;
    std::string appId;
    // The transparent comparator lets find() take a string_view without building a string.
    std::map<std::string, PlacementState, std::less<>> placements;
    std::vector<Listener*> listeners;
};

SdkState& sdk() {
    static SdkState state;
    static const bool resets = [] {
        engine::World::addResetListener([] {
            // A reset forgets placements and initialisation but keeps the listeners, which need
            // not register again. The generation goes up by one, so an answer made under 3 is
            // ignored once the state says 4.
            const int next = state.generation + 1;
            auto listeners = std::move(state.listeners);
            state = SdkState{};
            state.generation = next;
            state.listeners = std::move(listeners);
        });
        return true;
    }();
    (void)resets;
    return state;
}

// A listener removed by an earlier one in the same round is skipped.
void forEachListener(const std::function<void(Listener&)>& call) {
    // Runs over a copy, so listeners may add or remove entries during the round. Checking the live
    // list before each call avoids using a pointer that was just removed; one added during the
    // round is not called in it.
    for (Listener* listener : std::vector<Listener*>(sdk().listeners)) {
        const auto& now = sdk().listeners;
        if (std::find(now.begin(), now.end(), listener) != now.end()) call(*listener);
    }
}

// Tells every listener registered at delivery time.
void notify(float seconds, std::function<void(Listener&)> call) {
    // Taken when the notification is queued and compared again at delivery.
    const int generation = sdk().generation;
    AdDelivery::after(seconds, [generation, call = std::move(call)] {
        if (sdk().generation == generation) forEachListener(call);
    });
}

void load(const std::string& id) {
    SdkState& state = sdk();
    auto it = state.placements.find(id);
    // Does nothing for an unknown id, a load already under way, an advert still unused or a
    // network that is not initialised. Callers can therefore ask freely without stacking up
    // requests.
    if (it == state.placements.end() || it->second.loading || it->second.ready || !state.initialized) return;
    const AdStandInSettings settings = AdStandInSettings::current(kNetwork);
    it->second.loading = true;
    // The draw happens at the request; its result takes effect after the load delay.
    const bool filled = settings.drawFill();
    const int generation = state.generation;
    AdDelivery::after(settings.loadSeconds, [generation, id, filled] {
        SdkState& s = sdk();
        if (s.generation != generation) return;
        auto placement = s.placements.find(id);
        if (placement == s.placements.end()) return;
        placement->second.loading = false;
        placement->second.ready = filled;
        if (filled) {
            // Called directly and not through notify(), because this already runs as a delivered
            // callback.
            forEachListener([&id](Listener& l) { l.onOspreyReady(id); });
        } else {
            engine::Log::info("osprey: placement " + id + " has no fill");
        }
    });
}

}  // namespace

void Ads::addListener(Listener* listener) {
    auto& listeners = sdk().listeners;
    // Null and repeated pointers are ignored, so a listener hears each notification once.
    if (listener && std::find(listeners.begin(), listeners.end(), listener) == listeners.end()) {
        listeners.push_back(listener);
    }
}

void Ads::removeListener(Listener* listener) {
    auto& listeners = sdk().listeners;
    listeners.erase(std::remove(listeners.begin(), listeners.end(), listener), listeners.end());
}

void Ads::initialize(std::string_view appId, std::vector<Placement> placements) {
    SdkState& state = sdk();
    // A repeated call is ignored as a whole, including its app id and placements, until a world
    // reset.
    if (state.initialized || state.initializing) return;
    state.initializing = true;
    state.appId = std::string(appId);
    // If an id occurs twice, the later format wins.
    for (auto& placement : placements) state.placements[placement.id].format = placement.format;
    const int generation = state.generation;
    AdDelivery::after(AdStandInSettings::current(kNetwork).initSeconds, [generation] {
        SdkState& s = sdk();
        if (s.generation != generation) return;
        s.initializing = false;
        s.initialized = true;
        engine::Log::info("osprey: initialised for " + s.appId);
        // Has to follow the setting of initialized, as load() returns at once without it.
        for (const auto& entry : s.placements) load(entry.first);
    });
}

bool Ads::isInitialized() { return sdk().initialized; }

bool Ads::isReady(std::string_view placementId) {
    SdkState& state = sdk();
    auto it = state.placements.find(placementId);
    if (it == state.placements.end()) return false;
    // Asking also starts a load if none is running. The answer is still false this time, even with
    // a load delay of 0, because the result comes through AdDelivery.
    if (!it->second.ready) load(it->first);
    return it->second.ready;
}

void Ads::show(std::string_view placementId) {
    SdkState& state = sdk();
    const std::string id(placementId);
    auto it = state.placements.find(placementId);
    if (it == state.placements.end() || !it->second.ready) {
        // Asks for an advert so that a later attempt may succeed; this attempt fails all the same.
        if (it != state.placements.end()) load(id);
        // The error is queued before the finish, and AdDelivery keeps that order.
        notify(0.0f, [id](Listener& l) { l.onOspreyError("placement " + id + " is not ready"); });
        notify(0.0f, [id](Listener& l) { l.onOspreyFinish(id, FinishState::Failed); });
        return;
    }
    const AdFormat format = it->second.format;
    const float seconds = format == AdFormat::Rewarded ? AdStandInSettings::current(kNetwork).rewardedSeconds
                                                       : AdStandInSettings::current(kNetwork).interstitialSeconds;
    const int generation = state.generation;
    AdOverlay* overlay = AdOverlay::open(kNetwork, format, seconds, nullptr, [generation, id](AdOverlayEnd end) {
        if (sdk().generation != generation) return;
        // Leaving through the install button counts as Completed; just an early close gives
        // Skipped.
        const FinishState finish = end == AdOverlayEnd::ClosedEarly ? FinishState::Skipped : FinishState::Completed;
        notify(0.0f, [id, finish](Listener& l) { l.onOspreyFinish(id, finish); });
        load(id);
    });
    // The ready flag has not been touched yet, so the placement keeps its advert for another
    // attempt.
    if (!overlay) {
        notify(0.0f, [id](Listener& l) { l.onOspreyError("another advert is on screen"); });
        notify(0.0f, [id](Listener& l) { l.onOspreyFinish(id, FinishState::Failed); });
        return;
    }
    // Cleared once the overlay is up, because the advert is now used; load() would refuse to fetch
    // the next one while this is still set.
    it->second.ready = false;
    notify(0.0f, [id](Listener& l) { l.onOspreyStart(id); });
}

}  // namespace services::osprey
