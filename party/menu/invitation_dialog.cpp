/*
 * Asks for an invitation code, requests that game and makes it the running one. OK checks the code
 * and sends the request, and the reply goes to answer(), which either shows a message and leaves
 * the dialog open or takes the game, closes and calls the caller's action. Two flags guard the
 * handlers: one is set while a request is out, the other once closing has begun.
 */
#include "party/menu/invitation_dialog.h"

#include "core/db_manager.h"
#include "engine/core/resources.h"
#include "engine/ui/outline.h"
#include "engine/ui/ui_factory.h"
#include "party/menu/invited_game.h"
#include "ui/activity_indicator.h"
#include "ui/message_dialog.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// Nine digits reach at most 999999999, which still fits a 32-bit int; ten could overflow it.
constexpr int kCodeDigits = 9;

void buildInvitationDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1100, 620});
    auto* dialog = root.addComponent<InvitationDialog>();
    dialog->insideBgr = panel;
    WalletLayout::text(*panel, "Arkadaşını gör", "Arkadaşını gör", 52, {0, 220}, {1000, 100}, Theme::primary)->font =
        Theme::boldFont();
    WalletLayout::text(*panel, "INVITATION_CODE_HINT", "INVITATION_CODE_HINT", 36, {0, 110}, {1000, 90});

    GameObject* field = UiFactory::image(*panel, "codeInput", engine::Color::white(), Theme::roundedRect());
    UiFactory::rect(*field).place({0.5f, 0.5f}, {560, 110}, {0, -20});
    field->addComponent<engine::Outline>(Theme::primary, engine::Vector2{3, -3});
    GameObject* text = UiFactory::text(*field, "text", "", 56, Theme::text);
    GameObject* hint = UiFactory::text(*field, "INVITATION_CODE", "INVITATION_CODE", 44, engine::Color{0.55f, 0.57f, 0.63f, 1});
    auto* input = field->addComponent<engine::InputField>();
    input->characterLimit = kCodeDigits;
    // The field shows typed text and hint through these two objects, so both are made before they
    // are linked here.
    input->textComponent = text->getComponent<engine::Text>();
    input->placeholder = hint->getComponent<engine::Text>();
    dialog->codeInput = input;

    GameObject* row = UiFactory::node(*panel, "buttons");
    UiFactory::rect(*row).place({0.5f, 0.0f}, {900, 110}, {0, 40}, {0.5f, 0.0f});
    WalletLayout::button(*row, "cancelButton", "CANCEL", {-200, 0}, {340, 100}, Theme::danger,
                         engine::bindMethod(*dialog, &InvitationDialog::onCancelClick));
    WalletLayout::button(*row, "okButton", "OK", {200, 0}, {340, 100}, Theme::ok,
                         engine::bindMethod(*dialog, &InvitationDialog::onOkClick));
}

void ensureTemplate() {
    if (!engine::Resources::hasTemplate("Dialogs/InvitationDialog"))
        engine::Resources::addTemplate("Dialogs/InvitationDialog", buildInvitationDialog);
}

}  // namespace

InvitationDialog* InvitationDialog::show(std::function<void()> loaded) {
    ensureTemplate();
    GameObject* root = DialogSupport::create("InvitationDialog", true);
    // When no dialog could be created, the action is dropped and the caller gets null.
    if (!root) return nullptr;
    auto* dialog = root->getComponent<InvitationDialog>();
    dialog->loadedAction = std::move(loaded);
    if (dialog->insideBgr) DialogSupport::scaleIn(*dialog->insideBgr, 0.9f);
    return dialog;
}

void InvitationDialog::onOkClick() {
    // Stops a second request while one is out, and clicks during the closing animation.
    if (busy_ || closing_) return;
    const std::string typed = codeInput ? codeInput->text() : std::string();
    const std::optional<int> code = InvitedGame::parseCode(typed);
    // The dialog stays open with the typed text, so the player can correct it.
    if (!code) {
        MessageDialog::show("INVITATION_CODE_MALFORMED");
        return;
    }
    // Set before the request goes out: a reply delivered within the call would clear it, and
    // setting it afterwards would lock the dialog.
    busy_ = true;
    ActivityIndicator::show(0.0f);
    // The reply may come after the dialog is gone. The handle is then empty and the game is not
    // taken, but the indicator is still hidden.
    engine::Handle<InvitationDialog> self(this);
    DBManager::loadInvitedGame(*code, [self](JsonNode reply) {
        ActivityIndicator::hide();
        if (InvitationDialog* dialog = self.get()) dialog->answer(reply);
    });
}

void InvitationDialog::answer(const JsonNode& reply) {
    // Cleared before any return, so that after a message the player can try again or cancel.
    busy_ = false;
    // A missing reply counts as a connection error only when there is no internet; otherwise it
    // goes on to read(), which decides the status.
    if (!reply.exists() && !DBManager::checkInternet()) {
        MessageDialog::show("CONNECTION_ERROR");
        return;
    }
    const InvitedGame::Result result = InvitedGame::read(reply);
    switch (result.status) {
        // These returns leave the action in place for the next attempt.
        case InvitedGame::Status::NotFound: MessageDialog::show("INVITATION_NOT_FOUND"); return;
        case InvitedGame::Status::Broken: MessageDialog::show("INVITATION_GAME_BROKEN"); return;
        case InvitedGame::Status::Loaded: break;
    }
    // Has to come before the action runs, since the action expects the invited game to be the
    // running one.
    InvitedGame::take(result.game);
    // Moved to a local first, so the call no longer depends on the dialog, which close() has begun
    // to remove. Emptying the member keeps the action from running twice.
    std::function<void()> loaded = std::move(loadedAction);
    loadedAction = nullptr;
    close();
    if (loaded) loaded();
}

void InvitationDialog::onCancelClick() {
    // Cancel is ignored while a request is out, so the dialog cannot be cancelled and then still
    // switch the game.
    if (busy_) return;
    close();
}

void InvitationDialog::close() {
    // A second call would start the closing animation and the destruction again.
    if (closing_) return;
    closing_ = true;
    DialogSupport::scaleOutAndDestroy(gameObject(), insideBgr.get());
}

}  // namespace vorn
