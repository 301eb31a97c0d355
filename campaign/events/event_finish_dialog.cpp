/*
 * Shows how an action ended and returns kRetry or kBack to its caller. ask chooses message,
 * percentage and retry button, then pauses the game. Either button first waits for its ad, with
 * waiting_ blocking both meanwhile; close then scales the frame out, and finish restores time,
 * answers and destroys the dialog.
 */
#include "campaign/events/event_finish_dialog.h"

#include "campaign/events/event_templates.h"
#include "campaign/text_fit.h"
#include "core/ads_manager.h"
#include "engine/core/clone_map.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "state/contents_data.h"
#include "state/lang.h"

namespace vorn {
namespace {

// The message once no retry is on offer: the road's own two, else the plain ending.
std::string withoutRetry(const std::string& message) {
    // Compares translated texts, because ask has already replaced the key by its text. A message
    // that matches neither road text, even an empty one, becomes the plain ending.
    if (message == Lang::text("ROAD_DAMAGE_MESSAGE_REVIVE")) return Lang::text("ROAD_DAMAGE_MESSAGE");
    if (message == Lang::text("ROAD_TIME_IS_UP_MESSAGE_REVIVE")) return Lang::text("ROAD_TIME_IS_UP_MESSAGE");
    return Lang::text("EVENT_FINISH_FINISH");
}

}  // namespace

EventFinishDialog* EventFinishDialog::ask(std::string_view message, float success, bool canRevive,
                                          ResultActionAsk resultActionAsk, const LangArgs& args) {
    EventTemplates::ensureRegistered();
    engine::GameObject* root = DialogSupport::create("EventFinishDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<EventFinishDialog>();
    dialog->resultActionAsk = std::move(resultActionAsk);

    std::string text = message.empty() ? std::string() : DialogSupport::text(message, args);
    // The parameter applies to every finish dialog, not just the vice president's, and overrules a
    // retry already spent.
    const bool revive = canRevive || ContentsData::commonParams().isTrue("infiniteViceRevive");
    if (engine::GameObject* button = dialog->reviveButton.get()) button->setActive(revive);
    // Must run before the text is set and before the area's visibility is decided, since it can
    // turn an empty message into a filled one.
    if (!revive) text = withoutRetry(text);
    if (engine::Text* shown = dialog->messageText.get()) shown->setText(text);
    if (engine::GameObject* area = dialog->messageArea.get()) area->setActive(!text.empty());

    // The comparison is exact, so callers without a score must pass the constant itself.
    const bool percent = success != kNoPercent;
    if (engine::GameObject* area = dialog->successArea.get()) area->setActive(percent);
    if (percent) {
        if (engine::Text* shown = dialog->successText.get()) {
            shown->setText(Lang::text("EVENT_SUCCESS_PERCENT", {FormatArg(success)}));
        }
        if (engine::RectTransform* indicator = dialog->successIndicator.get()) {
            // Runs in real time because the time scale drops to 0 a few lines below; on game time
            // the indicator would never move.
            engine::Tweens::anchoredMoveX(indicator->gameObject(), indicatorX(success), 1.0f).setDelay(0.3f).setRealTime();
        }
    }

    fitTexts(*root);
    // Stored before the pause, as finish needs the scale from before this dialog.
    dialog->mTimeScale = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    if (engine::GameObject* frame = dialog->frame.get()) DialogSupport::scaleIn(*frame, 0.8f);
    return dialog;
}

void EventFinishDialog::onReviveClick() {
    if (closing_ || waiting_) return;
    waiting_ = true;
    engine::Handle<EventFinishDialog> self(this);
    AdsManager::showRewarded([self](bool earned) {
        EventFinishDialog* dialog = self.get();
        if (!dialog) return;
        // Released even without a reward, which makes both buttons usable again.
        dialog->waiting_ = false;
        if (earned) dialog->close(kRetry);
    });
}

void EventFinishDialog::onReturnClick() {
    if (closing_ || waiting_) return;
    // Stays set, unlike after a rewarded video, because the callback goes straight to close.
    waiting_ = true;
    engine::Handle<EventFinishDialog> self(this);
    AdsManager::showInterstitial([self] {
        if (EventFinishDialog* dialog = self.get()) dialog->close(kBack);
    });
}

void EventFinishDialog::close(int result) {
    if (closing_) return;
    closing_ = true;
    // Kept in a field because the answer is given only after the animation.
    resultState = result;
    engine::Handle<EventFinishDialog> self(this);
    DialogSupport::scaleOutThen(frame.get(), [self] {
        if (EventFinishDialog* dialog = self.get()) dialog->finish();
    });
}

void EventFinishDialog::finish() {
    // Restored before the answer: a vice president's retry opens the next finish dialog inside it,
    // and that one must store the running scale, not this dialog's 0.
    engine::Time::setTimeScale(mTimeScale != 0.0f ? 1.0f : 0.0f);
    if (auto answer = std::move(resultActionAsk)) {
        // Emptied before the call so that the answer cannot be given a second time.
        resultActionAsk = nullptr;
        answer(resultState);
    }
    gameObject().destroy();
}

// Points the copy's handles at its own children instead of the template's; every new child handle
// must be added here.
void EventFinishDialog::onCloned(const engine::CloneMap& map) {
    frame = map.map(frame);
    successIndicator = map.map(successIndicator);
    successText = map.map(successText);
    messageText = map.map(messageText);
    messageArea = map.map(messageArea);
    successArea = map.map(successArea);
    reviveButton = map.map(reviveButton);
}

}  // namespace vorn
