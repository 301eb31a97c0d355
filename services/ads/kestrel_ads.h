#pragma once
// The stand-in of the first advertising network ("kestrel"): adverts by unit id, one object
// per advert. `MobileAds::initialize` reports ready after a short delay; an advert object
// loads (which can fail: no fill, network off, not initialised), reads as loaded, and shows
// once. Every notification arrives on the main thread on a later frame; an advert object
// that is gone (or whose handlers were cleared) hears nothing.
#include <functional>
#include <memory>
#include <string>

namespace services::kestrel {

class MobileAds {
public:
    static void initialize(std::function<void()> onReady);
    static bool initialized();
};

// The shared life of an advert: unit, load state and the overlay it shows in.
class Advert {
public:
    const std::string& unitId() const { return unitId_; }
    bool isLoaded() const { return state_ == State::Loaded; }
    bool isLoading() const { return state_ == State::Loading; }
    void load();

    std::function<void()> onLoaded;
    std::function<void(const std::string& reason)> onFailedToLoad;
    std::function<void()> onOpened;

protected:
    explicit Advert(std::string unitId) : unitId_(std::move(unitId)) {}
    virtual ~Advert() = default;
    enum class State { Idle, Loading, Loaded, Showing, Used };
    virtual std::weak_ptr<Advert> self() = 0;

    std::string unitId_;
    State state_ = State::Idle;
    int loadGeneration_ = 0;
};

class InterstitialAd : public Advert, public std::enable_shared_from_this<InterstitialAd> {
public:
    static std::shared_ptr<InterstitialAd> create(std::string unitId);
    // False (nothing shown, a log line) unless loaded and no other advert is on screen.
    bool show();

    std::function<void()> onClosed;
    std::function<void()> onLeftApplication;

private:
    using Advert::Advert;
    std::weak_ptr<Advert> self() override { return shared_from_this(); }
};

class RewardedAd : public Advert, public std::enable_shared_from_this<RewardedAd> {
public:
    static std::shared_ptr<RewardedAd> create(std::string unitId);
    // Shows the video; when it cannot (not loaded, another advert on screen) `onFailedToShow`
    // follows instead.
    void show();

    std::function<void(const std::string& reason)> onFailedToShow;
    std::function<void()> onEarnedReward;
    std::function<void()> onClosed;

private:
    using Advert::Advert;
    std::weak_ptr<Advert> self() override { return shared_from_this(); }
};

}  // namespace services::kestrel
