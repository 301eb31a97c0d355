#pragma once
// Interstitial requests. Until the advertising component installs its handler, or when the
// content has no advertising, a request completes at once without an advert.
#include <functional>
#include <utility>

namespace vorn {

class AdsManager {
public:
    using Done = std::function<void()>;
    using InterstitialHandler = std::function<void(Done)>;

    static void showInterstitial(Done done) {
        if (interstitialHandler()) {
            interstitialHandler()(std::move(done));
        } else if (done) {
            done();
        }
    }
    static void setInterstitialHandler(InterstitialHandler handler) { interstitialHandler() = std::move(handler); }

private:
    static InterstitialHandler& interstitialHandler() {
        static InterstitialHandler handler;
        return handler;
    }
};

}  // namespace vorn
