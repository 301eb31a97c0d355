#pragma once
// Reports how an action went, as a success percentage on a 0–100 % scale, and offers one retry
// for a rewarded video while the action may still be retried. Answers once, after the closing
// animation: 1 = the retry was granted, 0 = back to the game.
#include <functional>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/dialog_support.h"

namespace vorn {

class EventFinishDialog : public engine::Component {
public:
    static constexpr int kRetry = 1;
    static constexpr int kBack = 0;
    // `success` hides the percentage.
    static constexpr float kNoPercent = -1.0f;

    using ResultActionAsk = std::function<void(int result)>;

    static EventFinishDialog* ask(std::string_view message, float success, bool canRevive,
                                  ResultActionAsk resultActionAsk, const LangArgs& args = {});

    void onReviveClick();
    void onReturnClick();

    ResultActionAsk resultActionAsk;
    engine::Handle<engine::GameObject> frame;
    engine::Handle<engine::RectTransform> successIndicator;
    engine::Handle<engine::Text> successText;
    engine::Handle<engine::Text> messageText;
    engine::Handle<engine::GameObject> messageArea;
    engine::Handle<engine::GameObject> successArea;
    engine::Handle<engine::GameObject> reviveButton;
    int resultState = kBack;
    float mTimeScale = 1.0f;

    bool isClosing() const { return closing_; }
    // Where the indicator ends for a percentage: −145 at 0 %, +145 at 100 %.
    static float indicatorX(float success) { return success * 2.9f - 145.0f; }

protected:
    void onCloned(const engine::CloneMap& map) override;

private:
    void close(int result);
    void finish();
    bool closing_ = false;
    bool waiting_ = false;
};

}  // namespace vorn
