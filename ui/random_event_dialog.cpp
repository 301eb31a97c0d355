/*
 * Builds and runs the dialog for a random event. show draws the event's random values once, fills
 * in picture, message and one line per choice, and stops game time. Pressing a line hands its JSON
 * to the owning dialog, which passes it with the drawn values to RandomEvents::choose and closes
 * only if that returns true. After the shrink, the time scale is set, the result action runs and
 * the root is destroyed.
 */
#include "ui/random_event_dialog.h"

#include "engine/core/resources.h"
#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "party/resource_pictures.h"
#include "state/lang.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// Makes the empty frame and wires the dialog's pointers to its children; the event's own text and
// choices are added by show.
void buildRandomEventDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1040, 1300});
    auto* dialog = root.addComponent<RandomEventDialog>();
    dialog->insideBgr = panel;
    dialog->titleImage = WalletLayout::icon(*panel, "titleImage", {0, 430}, {320, 320}, engine::Color::white());
    dialog->titleText = WalletLayout::text(*panel, "titleText", "", Theme::FontSize::body, {0, 140}, {920, 220});
    dialog->contents = WalletLayout::list(*panel, "contents", {0, -330}, {920, 560}, 20);
}

void ensureTemplate() {
    // Checked by name, so the builder is registered once however often show is called. It has to
    // be there before show asks for the dialog.
    if (!engine::Resources::hasTemplate("Dialogs/RandomEventDialog")) {
        engine::Resources::addTemplate("Dialogs/RandomEventDialog", buildRandomEventDialog);
    }
}

}  // namespace

RandomEventDialogItem* RandomEventDialogItem::create(GameObject& parent) {
    GameObject* root = UiFactory::image(parent, "RandomEventDialogItem", Theme::primary, Theme::roundedRect());
    UiFactory::rect(*root).place({0.5f, 1.0f}, {920, 120});
    auto* item = root->addComponent<RandomEventDialogItem>();
    item->titleText = WalletLayout::text(*root, "titleText", "", Theme::FontSize::body, {-110, 0}, {660, 100}, Theme::lightText);
    item->priceArea = UiFactory::node(*root, "priceArea");
    UiFactory::rect(*item->priceArea).place({0.5f, 0.5f}, {200, 100}, {340, 0});
    item->priceText = WalletLayout::text(*item->priceArea, "priceText", "", Theme::FontSize::body, {-30, 0}, {120, 80}, Theme::lightText);
    // Coins of the wallet's colours, as the money counter and the store show them.
    engine::Image* goldCoin = WalletLayout::icon(*item->priceArea, "goldIcon", {60, 0}, {60, 60}, Theme::gold);
    // Sits on the same spot as the gold coin; init picks which of the two a priced choice shows.
    engine::Image* budgetCoin = WalletLayout::icon(*item->priceArea, "budgetIcon", {60, 0}, {60, 60}, Theme::budget);
    goldCoin->sprite = budgetCoin->sprite = Theme::circle();
    item->goldIcon = &goldCoin->gameObject();
    item->budgetIcon = &budgetCoin->gameObject();
    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &RandomEventDialogItem::onClick));
    return item;
}

void RandomEventDialogItem::init(RandomEventDialog* _owner, const JsonNode& _json) {
    owner = _owner;
    // Kept because onClick later hands the same choice back to the owner.
    json = _json;
    if (titleText) titleText->setText(Lang::text(json["title"].str()));
    // The key's presence decides, so a choice with a price of 0 still shows its price.
    const bool priced = json.HasField("price");
    if (priceArea) priceArea->setActive(priced);
    if (!priced) {
        // No price beside it: the choice takes the line's middle.
        if (titleText) UiFactory::rect(titleText->gameObject()).place({0.5f, 0.5f}, {880, 100}, {0, 0});
        return;
    }
    if (priceText) priceText->setText(std::to_string(json["price"].i()));
    // Anything other than exactly "gold" gets the budget coin.
    const bool gold = json["currency"].str() == "gold";
    if (goldIcon) goldIcon->setActive(gold);
    if (budgetIcon) budgetIcon->setActive(!gold);
}

void RandomEventDialogItem::onClick() {
    // The owner is set by init; a line pressed without one does nothing.
    if (owner) owner->onItemClick(json);
}

RandomEventDialog* RandomEventDialog::show(const JsonNode& _eventJson, ResultAction _resultAction) {
    ensureTemplate();
    GameObject* root = DialogSupport::create("RandomEventDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<RandomEventDialog>();
    dialog->resultAction = std::move(_resultAction);
    dialog->resultJson = JsonNode::object();
    dialog->eventJson = _eventJson;
    // Drawn once and stored, so that the choice made later acts on the same city, party and amount
    // that the message was made from.
    const RandomEvents::Drawn drawn = RandomEvents::draw(_eventJson);
    dialog->selectedCity = drawn.city;
    dialog->selectedParty = drawn.party;
    dialog->addToBudget = drawn.addToBudget;
    if (dialog->titleImage) {
        // If there is no such picture, the image keeps the sprite it has.
        if (auto picture = ResourcePictures::sprite("RandomEventIcons/" + _eventJson["image"].str())) {
            dialog->titleImage->sprite = picture;
        }
    }
    if (dialog->titleText) dialog->titleText->setText(drawn.message);
    if (dialog->contents) {
        for (const JsonNode& choice : _eventJson["selections"]) {
            RandomEventDialogItem::create(*dialog->contents)->init(dialog, choice);
        }
    }
    // Saved before the pause so that closing can tell whether the game was already stopped.
    dialog->mTimeScale = engine::Time::timeScale();
    engine::Time::setTimeScale(0.0f);
    if (dialog->insideBgr) DialogSupport::scaleIn(*dialog->insideBgr, 0.9f);
    return dialog;
}

void RandomEventDialog::onItemClick(const JsonNode& _itemJson) {
    // The lines can still be pressed while the panel shrinks; without this check a second press
    // would run choose again.
    if (closing_) return;
    // Rebuilds the draw from the stored values. The message is left empty, as its text is already
    // on screen.
    RandomEvents::Drawn drawn{selectedCity, selectedParty, addToBudget, {}};
    // When choose returns false the dialog stays open, and another line can be pressed.
    if (RandomEvents::choose(eventJson, _itemJson, drawn)) close();
}

void RandomEventDialog::close() {
    closing_ = true;
    engine::Handle<engine::Component> self = handle();
    auto finish = [self] {
        auto* dialog = static_cast<RandomEventDialog*>(self.get());
        if (!dialog) return;
        // A saved 0.5 resumes at 1 and a saved 0 stays at 0. It is set before the action runs, so
        // a dialog opened by the action saves the resumed scale.
        engine::Time::setTimeScale(dialog->mTimeScale != 0.0f ? 1.0f : 0.0f);
        // Taken out of the dialog first, so the action does not run from a field that could change
        // under it.
        ResultAction action = std::move(dialog->resultAction);
        const JsonNode result = dialog->resultJson;
        engine::GameObject& root = dialog->gameObject();
        if (action) action(result);
        root.destroy();
    };
    // Without a panel there is no animation to wait for, so the action runs before close returns.
    if (!insideBgr) {
        finish();
        return;
    }
    DialogSupport::scaleOut(*insideBgr).onComplete(finish);
}

}  // namespace vorn
