/*
 * Builds a full-screen advert, counts it down in unscaled time and reports at most once how it
 * ended. Opening creates the canvas, wires the buttons and records the overlay in a shared handle,
 * which makes a second opening fail while one is up. Each update lowers the remaining time and
 * refreshes the label and close button. Both buttons lead to one ending step, which frees the
 * shared handle, destroys the objects and then calls the owner back.
 */
#include "services/ads/ad_overlay.h"

#include <cmath>
#include <utility>

#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_factory.h"

namespace services {

namespace {

// Above every game canvas and dialog.
constexpr int kSortingOrder = 30000;

const engine::Color kBackdrop{0.0f, 0.0f, 0.0f, 0.94f};
const engine::Color kPanel{0.1f, 0.1f, 0.13f, 1.0f};
const engine::Color kKestrel{0.93f, 0.45f, 0.16f, 1.0f};
const engine::Color kOsprey{0.2f, 0.52f, 0.86f, 1.0f};
const engine::Color kText{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kButton{0.25f, 0.25f, 0.3f, 1.0f};
const engine::Color kInstall{0.16f, 0.62f, 0.34f, 1.0f};

}  // namespace

engine::Handle<AdOverlay> AdOverlay::current_;

AdOverlay* AdOverlay::showing() { return current_.get(); }

AdOverlay* AdOverlay::open(std::string_view network, AdFormat format, float seconds, CountdownDone countdownDone,
                           Ended ended) {
    // A refused opening returns before anything is built, and neither callback is called. The
    // caller has to report the failure itself.
    if (showing()) return nullptr;
    const bool rewarded = format == AdFormat::Rewarded;
    engine::GameObject* root = nullptr;
    AdOverlay* overlay = nullptr;
    {
        engine::World::BuildScope scope;
        root = engine::UiFactory::canvas("AdOverlay", kSortingOrder);
        // The backdrop catches every pointer, so nothing under the advert can be pressed.
        engine::UiFactory::image(*root, "Backdrop", kBackdrop);
        engine::GameObject* panel = engine::UiFactory::image(*root, "Panel", kPanel);
        engine::UiFactory::rect(*panel).place({0.5f, 0.5f}, {1400.0f, 820.0f});

        // A network name other than "osprey" gets the kKestrel colour.
        engine::GameObject* creative = engine::UiFactory::image(*panel, "Creative", network == "osprey" ? kOsprey : kKestrel);
        engine::UiFactory::rect(*creative).place({0.5f, 0.5f}, {1240.0f, 480.0f}, {0.0f, 40.0f});
        const std::string headline = std::string(network) + (rewarded ? " · rewarded video" : " · advert");
        engine::UiFactory::text(*creative, "Headline", headline, 72.0f, kText);

        engine::GameObject* countdown = engine::UiFactory::text(*panel, "Countdown", "", 40.0f, kText);
        engine::UiFactory::rect(*countdown).place({0.5f, 0.0f}, {900.0f, 80.0f}, {0.0f, 80.0f});

        engine::GameObject* close = engine::UiFactory::button(*panel, "CloseButton", "Label", "Close", kButton, kText);
        engine::UiFactory::rect(*close).place({1.0f, 1.0f}, {200.0f, 90.0f}, {-120.0f, -60.0f});

        overlay = root->addComponent<AdOverlay>();
        overlay->network_ = std::string(network);
        overlay->format_ = format;
        overlay->secondsLeft_ = seconds;
        overlay->countdownDone_ = std::move(countdownDone);
        overlay->onEnded_ = std::move(ended);
        overlay->countdown_ = countdown->getComponent<engine::Text>();
        overlay->closeButton_ = close;
        // The button listeners hold a handle instead of a raw pointer and test it at each click.
        engine::Handle<AdOverlay> self = overlay;
        close->getComponent<engine::Button>()->addListener([self] {
            if (self) self->onCloseClick();
        });
        if (!rewarded) {
            engine::GameObject* install =
                engine::UiFactory::button(*panel, "InstallButton", "Label", "Install", kInstall, kText);
            engine::UiFactory::rect(*install).place({0.5f, 0.0f}, {320.0f, 90.0f}, {0.0f, 170.0f});
            install->getComponent<engine::Button>()->addListener([self] {
                if (self) self->onInstallClick();
            });
        }
    }
    root->dontDestroyOnLoad();
    current_ = overlay;
    // Sets the label and close button before the first update: a 5 second interstitial opens with
    // "You can close this advert in 5 s" and the close button off.
    overlay->refresh();
    // With a length of zero or less, update() returns at its first check and would not report the
    // end of the countdown, so it is reported here, before the caller has the pointer.
    if (seconds <= 0.0f && overlay->countdownDone_) overlay->countdownDone_();
    return overlay;
}

void AdOverlay::update() {
    // Once the countdown has finished this returns early, which keeps countdownDone_ to a single
    // call.
    if (ended_ || countdownFinished()) return;
    secondsLeft_ -= engine::Time::unscaledDeltaTime();
    if (countdownFinished()) {
        // With 0.010 s left and a frame of 0.016 s the sum is -0.006; it is set to 0 so that
        // secondsLeft() does not read negative after the countdown.
        secondsLeft_ = 0.0f;
        if (countdownDone_) countdownDone_();
    }
    refresh();
}

void AdOverlay::refresh() {
    // Rounded up, so 4.2 shows as 5 and 0.3 as 1; the label does not show 0 s while time remains.
    const int whole = static_cast<int>(std::ceil(secondsLeft_));
    std::string line;
    if (format_ == AdFormat::Rewarded) {
        line = countdownFinished() ? "Reward earned" : "Reward in " + std::to_string(whole) + " s";
    } else {
        line = countdownFinished() ? "" : "You can close this advert in " + std::to_string(whole) + " s";
    }
    if (countdown_) countdown_->setText(line);
    if (closeButton_) closeButton_->setActive(format_ == AdFormat::Rewarded || countdownFinished());
}

void AdOverlay::onCloseClick() {
    // This method is public, so the rule is enforced here as well as by hiding the button. From
    // here on an interstitial ends as Completed, while a rewarded advert with time left ends as
    // ClosedEarly.
    if (format_ == AdFormat::Interstitial && !countdownFinished()) return;
    finish(countdownFinished() ? AdOverlayEnd::Completed : AdOverlayEnd::ClosedEarly);
}

// Ends the advert at once, even while the countdown is still running.
void AdOverlay::onInstallClick() { finish(AdOverlayEnd::LeftApplication); }

void AdOverlay::finish(AdOverlayEnd end) {
    if (ended_) return;
    ended_ = true;
    // Cleared before the callback runs, so the callback can already open another advert.
    if (current_.get() == this) current_ = nullptr;
    // Moved to a local so that the call at the end does not use a member of an object whose
    // destruction has been requested.
    Ended callback = std::move(onEnded_);
    gameObject().destroy();
    if (callback) callback(end);
}

}  // namespace services
