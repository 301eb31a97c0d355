/*
 * Opens modal message and question boxes, places their title and body, and carries the answer back
 * to the caller. Every show and ask overload ends in open, which fills the text and stops game
 * time; the callback is stored on the dialog afterwards. A button press goes to close, which
 * records the answer and starts the shrink, and finish then sets the time scale, runs the
 * callbacks and destroys the object. Creation can fail, so check the returned pointer for null
 * before chaining setTitle or setTitleImage.
 */
#include "ui/message_dialog.h"

#include "engine/core/clone_map.h"
#include "engine/core/time.h"

namespace vorn {
namespace {
// How far the title and the message keep from the panel's top: below the picture that
// overhangs the top edge, below the title text, or only the padding when the dialog has neither.
constexpr float kTitleTop = 36;
constexpr float kTitleTopBelowPicture = 72;
constexpr float kTitleHeight = 90;
constexpr float kBelowPicture = 95;
constexpr float kBelowNothing = 44;
}  // namespace

MessageDialog* MessageDialog::open(std::string_view message, const LangArgs& args, bool question) {
    engine::GameObject* root = DialogSupport::create("MessageDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<MessageDialog>();
    // Picture and title start hidden, so the first layoutBody reserves no room for them;
    // setTitleImage and setTitle switch them on.
    if (engine::Image* image = dialog->titleImage.get()) image->gameObject().setActive(false);
    if (engine::Text* title = dialog->titleText.get()) title->gameObject().setActive(false);
    if (!question) {
        if (engine::GameObject* cancel = dialog->cancelButton.get()) cancel->setActive(false);
    }
    if (engine::Text* text = dialog->messageText.get()) text->setText(DialogSupport::text(message, args));
    dialog->layoutBody();
    // Read before the scale is zeroed, because finish needs to know whether the game was already
    // stopped. A dialog opened over this one saves 0 and so leaves the game paused when it
    // finishes.
    dialog->mTimeScale = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    if (engine::RectTransform* panel = dialog->insideBgr.get()) DialogSupport::scaleIn(panel->gameObject(), 0.9f);
    return dialog;
}

MessageDialog* MessageDialog::show(std::string_view _message, const LangArgs& args) {
    return open(_message, args, false);
}

MessageDialog* MessageDialog::show(std::string_view _message, ResultAction _resultAction) {
    return show(_message, std::move(_resultAction), {});
}

MessageDialog* MessageDialog::show(std::string_view _message, ResultAction _resultAction, const LangArgs& args) {
    MessageDialog* dialog = open(_message, args, false);
    // If creation failed, the callback is discarded without running and the caller gets null.
    if (dialog) dialog->resultAction = std::move(_resultAction);
    return dialog;
}

MessageDialog* MessageDialog::ask(std::string_view _message, const LangArgs& args) { return open(_message, args, true); }

MessageDialog* MessageDialog::ask(std::string_view _message, ResultActionAsk _resultActionAsk) {
    return ask(_message, std::move(_resultActionAsk), {});
}

MessageDialog* MessageDialog::ask(std::string_view _message, ResultActionAsk _resultActionAsk, const LangArgs& args) {
    MessageDialog* dialog = open(_message, args, true);
    if (dialog) dialog->resultActionAsk = std::move(_resultActionAsk);
    return dialog;
}

MessageDialog* MessageDialog::setTitle(std::string_view _title, const LangArgs& args) {
    if (engine::Text* title = titleText.get()) {
        title->gameObject().setActive(true);
        title->setText(DialogSupport::text(_title, args));
    }
    layoutBody();
    return this;
}

MessageDialog* MessageDialog::setTitleImage(std::shared_ptr<engine::Sprite> _sprite) {
    if (engine::Image* image = titleImage.get()) {
        image->gameObject().setActive(true);
        image->sprite = std::move(_sprite);
    }
    layoutBody();
    return this;
}

void MessageDialog::layoutBody() {
    engine::Image* image = titleImage.get();
    engine::Text* title = titleText.get();
    // The objects' own active flags are the record of what was set, so the layout can be
    // recomputed after either setter, in whichever order they are called.
    const bool picture = image && image->gameObject().activeSelf();
    const bool titled = title && title->gameObject().activeSelf();
    float top = picture ? kBelowPicture : kBelowNothing;
    if (titled) {
        const float titleTop = picture ? kTitleTopBelowPicture : kTitleTop;
        if (auto* rect = title->gameObject().getComponent<engine::RectTransform>()) {
            rect->setAnchoredPosition({rect->anchoredPosition().x, -titleTop});
        }
        // With picture and title the message starts at 72 + 90 + 4 = 166, with the title alone at
        // 36 + 90 + 4 = 130. Without a title it stays at 95 below a picture, or 44.
        top = titleTop + kTitleHeight + 4;
    }
    engine::Text* text = messageText.get();
    if (auto* rect = text ? text->gameObject().getComponent<engine::RectTransform>() : nullptr) {
        rect->setOffsetMax({rect->offsetMax().x, -top});
    }
}

void MessageDialog::oOkClick() { close(true); }

void MessageDialog::onCancelClick() { close(false); }

void MessageDialog::close(bool result) {
    if (closing_) return;
    // Set before the animation starts and not cleared again, so a later press can neither
    // overwrite resultState nor schedule a second finish.
    closing_ = true;
    resultState = result;
    engine::RectTransform* panel = insideBgr.get();
    // With no panel to animate, finish runs at once, inside the button press.
    if (!panel) {
        finish();
        return;
    }
    // The animation can outlast the dialog, so the completion goes through a handle and does
    // nothing if the dialog is gone.
    engine::Handle<MessageDialog> self(this);
    DialogSupport::scaleOut(panel->gameObject()).onComplete([self] {
        if (MessageDialog* dialog = self.get()) dialog->finish();
    });
}

void MessageDialog::finish() {
    // Only zero or non-zero matters in the saved scale: 0.5 gives 1, 0 gives 0. This comes before
    // the callbacks so that a dialog opened by one of them saves the resumed scale, not this
    // dialog's pause.
    engine::Time::setTimeScale(mTimeScale != 0.0f ? 1.0f : 0.0f);
    // Dropped before they run: a callback may open another dialog or load a screen.
    if (auto ask = std::move(resultActionAsk)) {
        // A moved-from std::function has an unspecified state, so the member is emptied
        // explicitly.
        resultActionAsk = nullptr;
        ask(resultState);
    }
    if (auto action = std::move(resultAction)) {
        resultAction = nullptr;
        action();
    }
    gameObject().destroy();
}

void MessageDialog::onCloned(const engine::CloneMap& map) {
    // After cloning, the handles still refer to the source object's children; the map swaps each
    // for its counterpart in the clone. A new handle to a child needs a line here too.
    cancelButton = map.map(cancelButton);
    insideBgr = map.map(insideBgr);
    titleImage = map.map(titleImage);
    messageText = map.map(messageText);
    titleText = map.map(titleText);
}

}  // namespace vorn
