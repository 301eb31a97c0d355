#pragma once
// Interstitials and rewarded videos from the two advertising networks, tried in the content's
// order ("Ads" section). Interstitials are spaced by timers on game time; a rewarded request
// reports whether the reward was earned. Every request ends by calling its callback exactly
// once; without the component (no "Ads" section) a request completes at once without an
// advert. A new request while an earlier one still waits answers the earlier caller first
// (done, or false for a rewarded video).
#include <functional>
#include <memory>
#include <string>

#include "base/json_node.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/platform/app_services.h"
#include "services/ads/kestrel_ads.h"
#include "services/ads/osprey_ads.h"

namespace vorn {

class AdsManager : public engine::Component, public services::osprey::Listener {
public:
    using Done = std::function<void()>;
    using RewardedAction = std::function<void(bool rewardEarned)>;

    // The component on the start-up object, or none.
    static engine::Handle<AdsManager> instance;
    static Done intersitialResultAction;
    static RewardedAction rewardedResultAction;

    // Adds the component to `host` with the content's "Ads" section and makes it the instance;
    // a host that has one already keeps it and hands it the section.
    static AdsManager* create(engine::GameObject& host, const JsonNode& ads);

    static void showInterstitial(Done _action);
    static void showRewarded(RewardedAction _action);
    static bool isRewardedReady();
    static void showSpecialRewarded(RewardedAction _action);
    static bool isSpecialRewardedReady();

    JsonNode json;
    bool rewardEarned = false;
    std::shared_ptr<services::kestrel::InterstitialAd> interstitial;
    engine::RoutineHandle intersititalTimer;
    std::shared_ptr<services::kestrel::RewardedAd> rewardedAd;
    std::shared_ptr<services::kestrel::RewardedAd> specialRewardedAd;
    bool specialRewardEarned = false;

    // osprey notifications
    void onOspreyReady(const std::string& placementId) override;
    void onOspreyStart(const std::string& placementId) override;
    void onOspreyFinish(const std::string& placementId, services::osprey::FinishState state) override;
    void onOspreyError(const std::string& message) override;

protected:
    void awake() override;
    void onDestroy() override;

private:
    void takeSection(const JsonNode& ads);
    void networksReady();
    void loadInterstitial();
    void loadRewarded();
    void loadSpecialRewarded();
    void startSpacingTimer(float seconds);
    bool spacingCheckPasses();
    engine::Routine spacingTimer(float seconds);
    engine::Routine specialReloadCheck(float period);
    bool tryShowInterstitial(const std::string& network);
    bool tryShowRewarded(const std::string& network);

    bool interstitialsActive() const { return json["interstitial"].isTrue("active"); }
    bool rewardedActive() const { return json["rewarded"].isTrue("active"); }
    bool specialActive() const { return json["specialRewarded"].isTrue("active"); }
    float minWaitTime() const { return json["interstitial"]["minWaitTime"].n(); }

    static void invokeAndNullInterstitial();
    static void invokeAndNullRewarded(bool result);

    bool networksReady_ = false;
    bool specialReloadStarted_ = false;
    engine::PauseSubscription pauseSubscription_;
};

}  // namespace vorn
