/*
 * Builds the slot list, lets the player choose or delete a slot, and hands the choice to a
 * callback. Showing the dialog creates one line per used slot; a click on a line stores its
 * document as the selection and brings up the OK button. OK and Cancel both end in the same
 * closing step, which slides the panel out, passes on the selection (null after Cancel) and
 * destroys the dialog. Deleting asks first, then refills the list from the slots. Callbacks that
 * outlive a call hold handles, since the dialog may be gone by the time they run.
 */
#include "party/menu/load_game_dialog.h"

#include <charconv>
#include <ctime>

#include "engine/core/resources.h"
#include "engine/tween/tweens.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "party/logo/party_logo.h"
#include "party/menu/text_fit.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/lang.h"
#include "ui/dialog_support.h"
#include "ui/message_dialog.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

constexpr engine::Vector2 kPanelSize{1180, 1040};
// Five lines, the most slots there are, fit the list above the buttons.
constexpr engine::Vector2 kLineSize{1080, 134};
constexpr engine::Color kLine{0.9f, 0.92f, 0.96f, 1.0f};
constexpr engine::Color kLineSelected{1.0f, 0.84f, 0.3f, 1.0f};
constexpr engine::Color kLineBroken{0.96f, 0.86f, 0.86f, 1.0f};
constexpr engine::Vector2 kNameBox{560, 50};
constexpr float kNameSize = 38;
constexpr engine::Vector2 kPartyBox{560, 40};
constexpr float kPartySize = 30;

// "24.12.2026 03:45" in the player's time zone, from the seconds text the save keeps.
std::string playedAt(const std::string& seconds) {
    long long value = 0;
    const auto parsed = std::from_chars(seconds.data(), seconds.data() + seconds.size(), value);
    // Empty text, text that does not start with a number, and zero or less give an empty string,
    // which init takes as a sign to leave the time out.
    if (parsed.ec != std::errc() || value <= 0) return {};
    const std::time_t at = static_cast<std::time_t>(value);
    std::tm local{};
    if (!localtime_r(&at, &local)) return {};
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M", &local);
    return text;
}

// Makes an empty line and fills the handles that init later writes to. The delete button and the
// played text share the right end of the line, so init leaves only one of them visible.
LoadGameDialogItem* buildLine(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "LoadGameDialogItem", kLine, Theme::roundedRect());
    UiFactory::rect(*root).place({0.5f, 1.0f}, kLineSize);
    auto* item = root->addComponent<LoadGameDialogItem>();
    item->selfImage = root->getComponent<engine::Image>();
    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &LoadGameDialogItem::onClick));
    item->slotText = WalletLayout::text(*root, "slotText", "", 56, {-480, 0}, {90, 110}, Theme::primary);
    item->slotText->font = Theme::boldFont();
    item->partyIcon = WalletLayout::icon(*root, "partyIcon", {-360, 0}, {108, 108}, engine::Color::white());
    item->partyIcon->sprite = Theme::circle();
    item->partyInsideIcon = WalletLayout::icon(*root, "partyInsideIcon", {-360, 0}, {88, 88}, engine::Color::white());
    item->leaderText = WalletLayout::text(*root, "leaderText", "", kNameSize, {10, 40}, kNameBox);
    item->leaderText->font = Theme::boldFont();
    item->leaderText->alignment = engine::TextAnchor::MiddleLeft;
    item->partyText = WalletLayout::text(*root, "partyText", "", kPartySize, {10, 0}, kPartyBox);
    item->partyText->alignment = engine::TextAnchor::MiddleLeft;
    item->infoText = WalletLayout::text(*root, "infoText", "", 26, {10, -38}, {560, 36});
    item->infoText->alignment = engine::TextAnchor::MiddleLeft;
    item->playedText = WalletLayout::text(*root, "playedText", "", 24, {410, 14}, {240, 100});
    item->playedText->alignment = engine::TextAnchor::MiddleRight;
    GameObject* remove = WalletLayout::button(*root, "deleteButton", "DELETE", {420, 0}, {200, 80}, Theme::danger,
                                              engine::bindMethod(*item, &LoadGameDialogItem::onDeleteClick));
    remove->findChild("DELETE")->getComponent<engine::Text>()->fontSize = 30;
    item->deleteButton = remove;
    return item;
}

void buildLoadGameDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, kPanelSize);
    // The panel starts off screen and show slides it in only when there are lines, so with no
    // saved game the player sees just the message.
    UiFactory::rect(*panel).setAnchoredPosition({LoadGameDialog::kHiddenX, 0});
    auto* dialog = root.addComponent<LoadGameDialog>();
    dialog->insideBgr = panel;
    dialog->titleText = WalletLayout::text(*panel, "LOAD_GAME", "LOAD_GAME", 48, {0, 452}, {1080, 100}, Theme::primary);
    dialog->titleText->font = Theme::boldFont();
    // Five lines of 134 take 670 of the 730 units of height, which leaves 60 for the gaps between
    // them.
    dialog->itemContents = WalletLayout::list(*panel, "itemContents", {0, 20}, {1080, 730}, 14);
    GameObject* row = UiFactory::node(*panel, "buttons");
    UiFactory::rect(*row).place({0.5f, 0.0f}, {900, 110}, {0, 30}, {0.5f, 0.0f});
    WalletLayout::button(*row, "cancelButton", "CANCEL", {-200, 0}, {340, 100}, Theme::danger,
                         engine::bindMethod(*dialog, &LoadGameDialog::onCancelClick));
    dialog->okButton = WalletLayout::button(*row, "okButton", "OK", {200, 0}, {340, 100}, Theme::ok,
                                            engine::bindMethod(*dialog, &LoadGameDialog::onSelectClick));
}

// Registers the builder on first use. It has to run before DialogSupport::create in show, which
// asks for the dialog by name.
void ensureTemplate() {
    if (!engine::Resources::hasTemplate("Dialogs/LoadGameDialog"))
        engine::Resources::addTemplate("Dialogs/LoadGameDialog", buildLoadGameDialog);
}

}  // namespace

// Fills a line made by buildLine from one slot. Slot numbers count from 0 inside and from 1 on
// screen, so slot 0 reads "1". A broken slot takes the early return and never touches the
// document.
LoadGameDialogItem* LoadGameDialogItem::init(LoadGameDialog* _owner, const SaveSlots::Slot& _slot) {
    owner = _owner;
    slotNo_ = _slot.number;
    broken_ = _slot.state == SaveSlots::State::Broken;
    if (slotText) slotText->setText(std::to_string(_slot.number + 1));
    if (deleteButton) deleteButton->setActive(broken_);
    if (broken_) {
        // There is no readable game, so a small document takes its place. It lets the line be
        // selected like the others and still tells the callback which slot was meant through "id".
        json = JsonNode::object();
        json["id"] = _slot.number;
        json["broken"] = true;
        if (leaderText) leaderText->setText(Lang::text("SAVE_SLOT_BROKEN"));
        if (infoText) infoText->gameObject().setActive(false);
        if (partyText) {
            // The explanation takes the party's and the days' lines.
            constexpr engine::Vector2 kExplanation{560, 76};
            // The party line reaches from 20 down to -20 and the info line from -20 to -56. A box
            // 76 high centred at -18 covers exactly that span, so a change to either line's place
            // in buildLine must be carried over here.
            engine::UiFactory::rect(partyText->gameObject()).place({0.5f, 0.5f}, kExplanation, {10, -18});
            partyText->setText(Lang::text("SAVE_SLOT_BROKEN_INFO"));
            TextFit::shrinkToFit(*partyText, kExplanation, 26, 20);
        }
        if (playedText) playedText->gameObject().setActive(false);
        if (partyIcon) partyIcon->gameObject().setActive(false);
        if (partyInsideIcon) partyInsideIcon->gameObject().setActive(false);
        setState(false);
        return this;
    }
    // From here on the slot must carry a document; init does not check for it.
    json = *_slot.document;
    if (leaderText) {
        leaderText->setText(json["leaderName"].str());
        TextFit::shrinkToFit(*leaderText, kNameBox, kNameSize, 22);
    }
    if (partyText) {
        partyText->setText(json["partyName"].str());
        TextFit::shrinkToFit(*partyText, kPartyBox, kPartySize, 20);
    }
    // A save without "daysLeft" shows the full campaign length from the contents data, and one
    // without "electionPeriod" counts as period 0.
    const int days = json.HasField("daysLeft") ? json["daysLeft"].i()
                                               : ContentsData::json()["commonParams"]["totalDays"].i();
    const int period = json.HasField("electionPeriod") ? json["electionPeriod"].i() : 0;
    if (infoText) infoText->setText(Lang::text("DAYS_LEFT_TO_ELECTION", {days, Calendar::electionPeriodYear(period)}));
    if (playedText) {
        // The votes are keyed by the party's short name, so the share is looked up with the name
        // from the same save.
        std::string played = Lang::text("SAVE_SLOT_SHARE", {json["parties"]["votes"][json["partyShortName"].str()].n()});
        const std::string when = playedAt(json["lastPlayed"].str());
        if (!when.empty()) played += "\n" + when;
        playedText->setText(played);
    }
    PartyLogo::show(partyIcon.get(), partyInsideIcon.get(), PartyLogo::of(json));
    setState(false);
    return this;
}

void LoadGameDialogItem::setState(bool _state) {
    // Being chosen wins over being broken, so a broken line picked for overwriting is highlighted
    // like any other.
    if (engine::Image* image = selfImage.get()) image->setColor(_state ? kLineSelected : broken_ ? kLineBroken : kLine);
}

void LoadGameDialogItem::onClick() {
    LoadGameDialog* dialog = owner.get();
    // During the closing slide the selection is still waiting to be handed over, so clicks must
    // not change it any more.
    if (!dialog || dialog->isClosing()) return;
    if (broken_ && !dialog->brokenSelectable()) return;
    dialog->deselectAll(this);
}

void LoadGameDialogItem::onDeleteClick() {
    if (LoadGameDialog* dialog = owner.get()) dialog->deleteSlot(this);
}

// Returns null only if the dialog could not be created. With no saved games it still returns the
// dialog, and the callback gets null once the message is closed, so a caller gets its answer
// either way. The title and the choice of broken lines may be set on the returned dialog, as they
// are not needed before a click.
LoadGameDialog* LoadGameDialog::show(ResultAction _resultAction) {
    ensureTemplate();
    GameObject* root = DialogSupport::create("LoadGameDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<LoadGameDialog>();
    dialog->resultAction = std::move(_resultAction);
    dialog->showOk(false);
    if (!dialog->fill()) {
        engine::Handle<LoadGameDialog> self(dialog);
        MessageDialog::show("SAVED_GAME_NOT_FOUND", [self] {
            if (LoadGameDialog* d = self.get()) d->close();
        });
        return dialog;
    }
    if (dialog->insideBgr)
        engine::Tweens::anchoredMoveX(*dialog->insideBgr, kShownX, 0.3f).setEase(engine::Ease::OutBack).setRealTime();
    return dialog;
}

// Used for the first filling and again after a deletion, so old lines are removed before new ones
// are made. A missing list counts as empty.
bool LoadGameDialog::fill() {
    GameObject* list = itemContents.get();
    if (!list) return false;
    for (GameObject* old : list->children()) old->destroyImmediate();
    gamesJson = SaveSlots::used();
    for (const SaveSlots::Slot& slot : gamesJson) {
        LoadGameDialogItem* line = buildLine(*list)->init(this, slot);
        line->gameObject().setName("slot" + std::to_string(slot.number + 1));
    }
    Lang::executeHierarchy(list, false);
    return !gamesJson.empty();
}

LoadGameDialog* LoadGameDialog::setTitle(std::string_view _text) {
    if (engine::Text* title = titleText.get()) title->setText(_text);
    return this;
}

LoadGameDialog* LoadGameDialog::allowBrokenSelection() {
    brokenSelectable_ = true;
    return this;
}

// Makes the given line the only selected one, or clears the selection when given null. The stored
// document is reset first, so a line that is no longer in the list leaves nothing selected and OK
// hidden.
void LoadGameDialog::deselectAll(LoadGameDialogItem* _exeptItem) {
    selectionJson = JsonNode{};
    if (GameObject* list = itemContents.get()) {
        for (GameObject* child : list->children()) {
            auto* item = child->getComponent<LoadGameDialogItem>();
            if (!item) continue;
            const bool chosen = item == _exeptItem;
            item->setState(chosen);
            if (chosen) selectionJson = item->json;
        }
    }
    showOk(selectionJson.exists());
}

// Cancel stands alone in the middle until a line is chosen, then OK comes beside it.
void LoadGameDialog::showOk(bool shown) {
    if (GameObject* ok = okButton.get()) {
        ok->setActive(shown);
        // Cancel is found by its object name beside OK; the name must match the one given in
        // buildLoadGameDialog.
        if (GameObject* cancel = ok->parent() ? ok->parent()->findChild("cancelButton") : nullptr)
            UiFactory::rect(*cancel).setAnchoredPosition({shown ? -200.0f : 0.0f, 0});
    }
}

void LoadGameDialog::deleteSlot(LoadGameDialogItem* item) {
    if (closing_ || !item) return;
    // The number is copied now because the line itself may be destroyed before the player answers.
    const int slot = item->slotNo();
    engine::Handle<LoadGameDialog> self(this);
    MessageDialog::ask("ARE_YOU_SURE_TO_DELETE_SAVE_SLOT", [self, slot](bool ok) {
        LoadGameDialog* dialog = self.get();
        if (!ok || !dialog) return;
        SaveSlots::remove(slot);
        // When the last slot is deleted there is nothing left to choose, so the dialog closes as
        // if cancelled.
        if (!dialog->fill()) {
            dialog->onCancelClick();
            return;
        }
        // The selection may still hold the deleted slot's document, and the new lines all start
        // unselected.
        dialog->deselectAll(nullptr);
    }, {slot + 1});
}

void LoadGameDialog::onSelectClick() {
    if (!selectionJson.exists()) return;
    close();
}

void LoadGameDialog::onCancelClick() {
    selectionJson = JsonNode{};
    close();
}

void LoadGameDialog::close() {
    if (closing_) return;
    // Set before anything else so that a second click on OK or Cancel during the slide cannot
    // start another closing and run the callback twice.
    closing_ = true;
    engine::Handle<LoadGameDialog> self(this);
    auto finish = [self] {
        LoadGameDialog* dialog = self.get();
        if (!dialog) return;
        if (auto action = std::move(dialog->resultAction)) {
            // A moved-from std::function may still hold something, so it is emptied explicitly
            // before the callback runs.
            dialog->resultAction = nullptr;
            action(dialog->selectionJson);
        }
        dialog->gameObject().destroy();
    };
    GameObject* panel = insideBgr.get();
    // With no panel there is no slide whose end could call finish, so it is called directly.
    if (!panel) {
        finish();
        return;
    }
    // The opening slide may still be running and would pull the same panel the other way.
    engine::Tweens::kill(*panel);
    engine::Tweens::anchoredMoveX(*panel, kHiddenX, 0.3f).setEase(engine::Ease::InBack).setRealTime().onComplete(finish);
}

}  // namespace vorn
