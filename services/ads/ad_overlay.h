#pragma once
// The advert a stand-in network puts on screen: a full-screen overlay above every canvas,
// kept across scene loads, counting down in real time (adverts run while the game is paused).
//   interstitial: the close button appears when the countdown ends; "Install" leaves the app
//   rewarded:     the close button is there from the start; closing before the end forfeits
//                 the reward
// Objects: "AdOverlay" (root) with "Panel/Countdown", "Panel/CloseButton", "Panel/InstallButton".
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace services {

enum class AdFormat { Interstitial, Rewarded };
enum class AdOverlayEnd { Completed, ClosedEarly, LeftApplication };

class AdOverlay : public engine::Component {
public:
    using Ended = std::function<void(AdOverlayEnd)>;
    using CountdownDone = std::function<void()>;

    // Null when another advert is on screen.
    static AdOverlay* open(std::string_view network, AdFormat format, float seconds, CountdownDone countdownDone,
                           Ended ended);
    // The advert on screen, or null.
    static AdOverlay* showing();

    AdFormat format() const { return format_; }
    const std::string& network() const { return network_; }
    float secondsLeft() const { return secondsLeft_; }
    bool countdownFinished() const { return secondsLeft_ <= 0.0f; }

    void onCloseClick();
    void onInstallClick();

protected:
    void update() override;

private:
    void refresh();
    void finish(AdOverlayEnd end);

    std::string network_;
    AdFormat format_ = AdFormat::Interstitial;
    float secondsLeft_ = 0.0f;
    bool ended_ = false;
    CountdownDone countdownDone_;
    Ended onEnded_;
    engine::Handle<engine::Text> countdown_;
    engine::Handle<engine::GameObject> closeButton_;

    static engine::Handle<AdOverlay> current_;
};

}  // namespace services
