/*
 * Shows one purchase question at a time and reports its answer through a callback. ask builds the
 * dialog, closes the previous one and hooks the new one to the blocker found under the same
 * parent. OK, cancel, blocker taps and counted pointer releases all end in hideImmediate, which
 * hands over resultState and starts the fade. The blocker holds one action at a time, so the order
 * of attaching and detaching matters.
 */
#include "ui/buy_dialog.h"

#include "engine/core/clone_map.h"
#include "engine/core/reset_registry.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_factory.h"

namespace vorn {

engine::Handle<BuyDialog> BuyDialog::lastBuyDialog;
engine::Handle<BuyDialogBlocker> BuyDialogBlocker::instance;

BuyDialog* BuyDialog::ask(bool _showModal, std::string_view _message, ResultAction _startAction,
                          ResultActionAsk _resultActionAsk) {
    return ask(_showModal, _message, std::move(_startAction), std::move(_resultActionAsk), {});
}

BuyDialog* BuyDialog::ask(bool _showModal, std::string_view _message, ResultAction _startAction,
                          ResultActionAsk _resultActionAsk, const LangArgs& args) {
    engine::GameObject* root = DialogSupport::create("BuyDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<BuyDialog>();
    // The previous dialog must close before the new one attaches: closing detaches the blocker,
    // which would otherwise drop the new dialog's action. Its callback also runs here, ahead of
    // _startAction. A dialog that is already fading returns at once.
    if (BuyDialog* previous = lastBuyDialog.get(); previous && previous != dialog) previous->hideImmediate();
    lastBuyDialog = dialog;

    if (engine::GameObject* parent = root->parent()) {
        if (auto* blocker = parent->getComponentInChildren<BuyDialogBlocker>(true)) {
            dialog->buyDialogBlocker = blocker;
            engine::Handle<BuyDialog> self(dialog);
            blocker->atach([self] {
                if (BuyDialog* d = self.get()) d->onBlockerClick();
            });
        }
    }
    // _showModal governs only the backdrop; the blocker is attached either way.
    if (engine::Image* backdrop = dialog->selfImage.get()) backdrop->setEnabled(_showModal);
    if (engine::Text* text = dialog->messageText.get()) text->setText(DialogSupport::text(_message, args));
    dialog->resultActionAsk = std::move(_resultActionAsk);
    if (_startAction) _startAction();
    if (engine::RectTransform* panel = dialog->insideBgr.get()) {
        panel->setAnchoredPosition({0, 500});
        engine::Tweens::anchoredMoveY(panel->gameObject(), -20.0f, DialogSupport::kAnimationSeconds)
            .setEase(engine::Ease::OutBack)
            .setRealTime();
    }
    return dialog;
}

void BuyDialog::awake() { startRoutine(watchReleases()); }

engine::Routine BuyDialog::watchReleases() {
    while (!isImmediateHiding) {
        // Waiting for the end of the frame lets a button click from the same release set its
        // answer first.
        co_await engine::WaitForEndOfFrame{};
        if (isImmediateHiding || resultState || !engine::Input::primaryPointer().up) continue;
        // The first release sees 0 and only counts; the second sees 1 and closes the dialog with
        // resultState still false.
        const int before = counter++;
        if (before == 1) hideImmediate();
    }
}

void BuyDialog::oOkClick() {
    if (isImmediateHiding) return;
    // Must be set before hideImmediate, which passes it to the callback straight away.
    resultState = true;
    hideImmediate();
}

void BuyDialog::onCancelClick() {
    if (isImmediateHiding) return;
    resultState = false;
    hideImmediate();
}

void BuyDialog::onBlockerClick() { onCancelClick(); }

void BuyDialog::hideImmediate() {
    if (isImmediateHiding) return;
    // Set before the callback runs, so a callback that leads back here cannot answer twice or
    // start a second fade.
    isImmediateHiding = true;
    // Detached before the answer, because the callback may open another dialog that attaches to
    // this same blocker.
    if (BuyDialogBlocker* blocker = buyDialogBlocker.get()) blocker->detach();
    if (auto answer = std::move(resultActionAsk)) {
        // A moved-from std::function has an unspecified state, so it is emptied explicitly.
        resultActionAsk = nullptr;
        answer(resultState);
    }
    engine::Handle<engine::GameObject> self(&gameObject());
    engine::CanvasGroup* g = group.get();
    if (!g) {
        gameObject().destroy();
        return;
    }
    // The fading dialog no longer catches taps.
    g->blocksRaycasts = false;
    // Runs in real time, so it finishes while game time stands still; the handle covers an object
    // destroyed before the fade ends.
    engine::Tweens::fade(g->gameObject(), 0.0f, DialogSupport::kAnimationSeconds).setRealTime().onComplete([self] {
        if (engine::GameObject* o = self.get()) o->destroy();
    });
}

void BuyDialog::onCloned(const engine::CloneMap& map) {
    // A clone starts with handles to the template's parts; the map turns them into its own, so
    // text and fades do not land on the template.
    group = map.map(group);
    selfImage = map.map(selfImage);
    insideBgr = map.map(insideBgr);
    messageText = map.map(messageText);
    buyDialogBlocker = map.map(buyDialogBlocker);
}

BuyDialogBlocker* BuyDialogBlocker::create(engine::GameObject& parent) {
    engine::GameObject* object = engine::UiFactory::image(parent, "BuyDialogBlocker", engine::Color::clear());
    auto* blocker = object->addComponent<BuyDialogBlocker>();
    blocker->selfImage = object->getComponent<engine::Image>();
    blocker->selfImage->setEnabled(false);
    return blocker;
}

void BuyDialogBlocker::awake() { instance = this; }

void BuyDialogBlocker::atach(OnClickAction _action) {
    // The image is what catches taps, so it is enabled only while there is an action to run.
    if (engine::Image* image = selfImage.get()) image->setEnabled(true);
    clickAction = std::move(_action);
}

void BuyDialogBlocker::detach() {
    if (engine::Image* image = selfImage.get()) image->setEnabled(false);
    clickAction = nullptr;
}

void BuyDialogBlocker::onClick() {
    if (!clickAction) return;
    // A copy: the action detaches this blocker, which drops the stored one.
    auto action = clickAction;
    action();
}

void BuyDialogBlocker::executeClickAction() {
    if (BuyDialogBlocker* blocker = instance.get()) blocker->onClick();
}

void BuyDialogBlocker::onPointerClick(engine::PointerEventData&) { onClick(); }

void BuyDialogBlocker::onCloned(const engine::CloneMap& map) { selfImage = map.map(selfImage); }

namespace {
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("BuyDialog", [] {
    BuyDialog::lastBuyDialog = {};
    BuyDialogBlocker::instance = {};
});
}  // namespace

}  // namespace vorn
