#pragma once
// Confirms an action and offers the ways to carry it out: play its mini-game (101), let the
// vice president do it or fly after a rewarded video (102), type in a result in test mode
// (0 to 100), or cancel (no, 0). Opening pauses the game; the callback runs once, after the
// closing animation, and then the dialog is destroyed.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "ui/dialog_support.h"

namespace vorn {

class EventDialog : public engine::Component {
public:
    static constexpr float kPlay = 101.0f;
    static constexpr float kDelegated = 102.0f;

    using ResultActionAsk = std::function<void(bool result, float success)>;

    // `message` is a language key filled with `args`; `eventName` is "law", "tv", "road",
    // "penalty" or anything else for the rally.
    static EventDialog* ask(std::string_view message, std::string_view eventName, ResultActionAsk resultActionAsk,
                            const LangArgs& args = {});

    void onJoinClick();
    void onPlaneClick();
    void onViceClick();
    void onCancelClick();
    void onSimulateClick();
    void onSliderChanged(float value);

    ResultActionAsk resultActionAsk;
    engine::Handle<engine::GameObject> simulatePanel;
    engine::Handle<engine::GameObject> planeButton;
    engine::Handle<engine::GameObject> viceButton;
    engine::Handle<engine::Image> logoImage;
    engine::Handle<engine::Image> joinImage;
    engine::Handle<engine::Text> joinText;
    engine::Handle<engine::GameObject> frame;
    engine::Handle<engine::Text> messageText;
    engine::Handle<engine::Slider> slider;
    engine::Handle<engine::Text> sliderText;
    bool resultState = false;
    float mTimeScale = 1.0f;
    float success = 0.0f;
    std::string eventName;

    bool isClosing() const { return closing_; }

protected:
    void onCloned(const engine::CloneMap& map) override;

private:
    void close(bool result, float value);
    void finish();
    void askVideo();
    bool closing_ = false;
    // A video is on screen: a second tap does not ask for another.
    bool waitingForVideo_ = false;
};

}  // namespace vorn
