/*
 * Runs a dialog with two tabs, one listing gift offers and the other turning gold into budget.
 * Showing it instantiates a registered template, adds a row per offer from the contents data,
 * subscribes to the application's pause events and pauses the sounds. A click on an offer opens
 * its link and leaves that row pending; the next return to the foreground takes the pending row,
 * shows a message and grants the gift from the message's callback. Taken offers are recorded by
 * tag in Permanent, which both the rows and the grant consult. Closing and destruction share one
 * path that resumes the sounds once.
 */
#include "ui/store_dialog.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/ui/ui_factory.h"
#include "party/cached_textures.h"
#include "sound/vorn_sounds.h"
#include "state/contents_data.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/stocks.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/message_dialog.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// Builds the static part of the dialog and stores in the component the pointers that later code
// changes. Offer rows are not made here, since they depend on data read each time the dialog is
// shown.
void buildStoreDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1100, 1500});
    auto* dialog = root.addComponent<StoreDialog>();
    dialog->insideBgr = panel;
    // The tab callbacks capture a handle and not the pointer, so a tap that arrives after the
    // component is gone resolves to null and is ignored.
    engine::Handle<engine::Component> self = dialog->handle();
    WalletLayout::text(*panel, "STORE_TITLE", "STORE_TITLE", Theme::FontSize::title, {0, 680}, {900, 80});
    const char* tabKeys[] = {"STORE_TAB_OFFERS", "STORE_TAB_CONVERT"};
    for (int i = 0; i < 2; ++i) {
        // The x positions come out as -240 and 240; with buttons 440 wide that leaves a gap of 40
        // between them.
        GameObject* tab = WalletLayout::button(*panel, tabKeys[i], tabKeys[i], {-240.0f + 480.0f * i, 580}, {440, 80},
                                               Theme::primary, [self, i] {
                                                   if (auto* owner = self.get()) static_cast<StoreDialog*>(owner)->onTabButtonClick(i);
                                               });
        // The loop index is also the tab number, so the order of tabKeys must match kOffersTab and
        // kConvertTab.
        dialog->tabImages[i] = tab->getComponent<engine::Image>();
    }
    dialog->offersPanel = UiFactory::node(*panel, "offersPanel");
    dialog->itemContents = WalletLayout::list(*dialog->offersPanel, "itemContents", {0, -40}, {1000, 1100}, 20);
    // Below the offers: said once a picture could not be fetched, since the links need the
    // network too.
    dialog->offlineNote = WalletLayout::text(*dialog->offersPanel, "STORE_OFFLINE", "STORE_OFFLINE", Theme::FontSize::body,
                                             {0, -500}, {960, 120}, Theme::danger);
    // Hidden until a picture fetch fails; the callback in StoreDialogOfferItem::create turns it
    // on.
    dialog->offlineNote->gameObject().setActive(false);

    GameObject* convert = UiFactory::node(*panel, "convertPanel");
    dialog->convertPanel = convert;
    WalletLayout::text(*convert, "CONVERT_GOLD_TITLE", "CONVERT_GOLD_TITLE", Theme::FontSize::large, {0, 380}, {900, 70});
    WalletLayout::button(*convert, "decButton", "-", {-300, 200}, {120, 120}, Theme::danger,
                         engine::bindMethod(*dialog, &StoreDialog::onDecConvertButtonClick));
    dialog->convertGoldText = WalletLayout::text(*convert, "convertGoldText", "0", Theme::FontSize::number, {0, 200}, {300, 100}, Theme::gold);
    WalletLayout::button(*convert, "incButton", "+", {300, 200}, {120, 120}, Theme::ok,
                         engine::bindMethod(*dialog, &StoreDialog::onIncConvertButtonClick));
    dialog->convertedBudgetText =
        WalletLayout::text(*convert, "convertedBudgetText", "0", Theme::FontSize::number, {0, 40}, {500, 100}, Theme::budget);
    GameObject* button = WalletLayout::button(*convert, "convertButton", "CONVERT", {0, -140}, {440, 110}, Theme::ok,
                                              engine::bindMethod(*dialog, &StoreDialog::onConvertGoldToBudgetClick));
    dialog->convertButton = button->getComponent<engine::Button>();

    WalletLayout::button(*panel, "closeButton", "CLOSE", {0, -660}, {380, 90}, Theme::danger,
                         engine::bindMethod(*dialog, &StoreDialog::onCancelClick));
}

// Registers the builder on the first show and finds it already there on later ones, so it can be
// called before each use.
void ensureTemplate() {
    if (!engine::Resources::hasTemplate("Dialogs/StoreDialog")) {
        engine::Resources::addTemplate("Dialogs/StoreDialog", buildStoreDialog);
    }
}

}  // namespace

// Builds one row from an offer node. The node must carry title, info, amount, currency, tag, image
// and androidOfferLink, which are read here, on click or when the gift is granted.
StoreDialogOfferItem* StoreDialogOfferItem::create(StoreDialog& owner, GameObject& parent, const JsonNode& offer) {
    GameObject* root = UiFactory::image(parent, "StoreDialogOfferItem", Theme::rowShade, Theme::roundedRect());
    UiFactory::rect(*root).place({0.5f, 1.0f}, {1000, 240});
    auto* item = root->addComponent<StoreDialogOfferItem>();
    item->owner = &owner;
    // Kept because the click reads the link and tag from it, and onResume later reads the tag,
    // amount and currency.
    item->json = offer;
    item->selfImage = root->getComponent<engine::Image>();
    // Until its picture comes: a plain tile of the row's look, not a white square.
    item->offerImage = WalletLayout::icon(*root, "offerImage", {-390, 0}, {200, 200}, Theme::tabIdle);
    item->offerImage->sprite = Theme::roundedRect();
    item->titleText = WalletLayout::text(*root, "titleText", Lang::text(offer["title"].str()), Theme::FontSize::body, {0, 70}, {560, 60});
    item->infoText = WalletLayout::text(*root, "infoText", Lang::text(offer["info"].str()), Theme::FontSize::small, {0, 0}, {560, 80});
    item->amountText =
        WalletLayout::text(*root, "amountText", Lang::text("IAP_GOLD_TITLE", {offer["amount"].i()}), Theme::FontSize::body, {0, -70}, {560, 60});
    item->giftArea = UiFactory::node(*root, "giftArea");
    UiFactory::rect(*item->giftArea).place({0.5f, 0.5f}, {200, 200}, {390, 0});
    item->giftText = WalletLayout::text(*item->giftArea, "giftText", Lang::text("GIFT"), Theme::FontSize::body, {0, 40}, {200, 60});
    // Coins of the wallet's colours, not bare squares.
    engine::Image* goldCoin = WalletLayout::icon(*item->giftArea, "goldIcon", {0, -40}, {80, 80}, Theme::gold);
    engine::Image* budgetCoin = WalletLayout::icon(*item->giftArea, "budgetIcon", {0, -40}, {80, 80}, Theme::budget);
    goldCoin->sprite = budgetCoin->sprite = Theme::circle();
    item->goldIcon = &goldCoin->gameObject();
    item->budgetIcon = &budgetCoin->gameObject();
    // Any currency other than "gold" counts as budget. The grant in onResume makes the same test,
    // so the coin shown matches what is paid out; change both together.
    const bool gold = offer["currency"].str() == "gold";
    item->goldIcon->setActive(gold);
    item->budgetIcon->setActive(!gold);
    item->doneArea = UiFactory::node(*root, "doneArea");
    UiFactory::rect(*item->doneArea).place({0.5f, 0.5f}, {200, 200}, {390, 0});
    WalletLayout::text(*item->doneArea, "OFFER_DONE", Lang::text("OFFER_DONE"), Theme::FontSize::body, {0, 0}, {200, 80}, Theme::ok);
    // An offer taken earlier starts out with its done mark in place of the gift.
    item->showDone(Permanent::hasOffer(offer["tag"].str()));

    engine::Handle<engine::Component> self = item->handle();
    root->addComponent<engine::Button>()->addListener(engine::bindMethod(*item, &StoreDialogOfferItem::onClick));
    // The picture may arrive after the row has been destroyed, so the callback goes through a
    // handle and stops when it is null. A null sprite means the fetch failed: the placeholder tile
    // stays and the dialog's offline note appears.
    CachedTextures::getSprite(offer["image"].str(), [self](std::shared_ptr<engine::Sprite> sprite) {
        auto* line = static_cast<StoreDialogOfferItem*>(self.get());
        if (!line) return;
        if (!sprite) {
            if (line->owner && line->owner->offlineNote) line->owner->offlineNote->gameObject().setActive(true);
            return;
        }
        if (line->offerImage) {
            line->offerImage->sprite = sprite;
            // The image colour tints the sprite, so the placeholder's tint has to be reset to
            // white for the picture to show in its own colours.
            line->offerImage->setColor(engine::Color::white());
        }
    });
    return item;
}

// The gift and the done mark occupy the same 200x200 spot at the right of the row, so one is
// hidden whenever the other is shown.
void StoreDialogOfferItem::showDone(bool done) {
    if (giftArea) giftArea->setActive(!done);
    if (doneArea) doneArea->setActive(done);
}

void StoreDialogOfferItem::onClick() {
    if (!engine::AppServices::current().openUrl(json["androidOfferLink"].str())) {
        engine::Log::warning("store: the offer link could not be opened");
    }
    // Marks this row as the one whose gift onResume will grant. A newer click replaces an older
    // pending row, while an offer already taken still opens its link but is not marked.
    if (owner && !Permanent::hasOffer(json["tag"].str())) owner->senderOfferItem = this;
}

// Returns null when DialogSupport gives no root object, so callers must check before using the
// result. _tabIndex is expected to be kOffersTab or kConvertTab; another value would leave both
// panels hidden.
StoreDialog* StoreDialog::show(int _tabIndex, bool _onlyGold) {
    ensureTemplate();
    GameObject* root = DialogSupport::create("StoreDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<StoreDialog>();
    dialog->conversion_.reset();
    // Must be set before onTabButtonClick below, which reads it to turn a request for the convert
    // tab into the offers tab.
    dialog->onlyGold = _onlyGold;
    // Budget exists only inside a game.
    if (_onlyGold && dialog->tabImages[kConvertTab]) dialog->tabImages[kConvertTab]->gameObject().setActive(false);
    if (dialog->itemContents) {
        for (const JsonNode& offer : ContentsData::json()["store"]["offers"]) {
            StoreDialogOfferItem::create(*dialog, *dialog->itemContents, offer);
        }
    }
    engine::Handle<engine::Component> self = dialog->handle();
    // The event fires for both directions, and only the one with paused false leads to onResume.
    // The subscription is kept in the dialog so that onDestroy can disconnect it.
    dialog->pauseSubscription_ = engine::AppServices::current().onPause([self](bool paused) {
        if (auto* owner = self.get(); owner && !paused) static_cast<StoreDialog*>(owner)->onResume();
    });
    dialog->onTabButtonClick(_tabIndex);
    VornSounds::pause();
    // Records that this dialog owes an unPause; resumeSounds does nothing without it.
    dialog->soundsPaused_ = true;
    if (dialog->insideBgr) DialogSupport::scaleIn(*dialog->insideBgr, 0.0f);
    return dialog;
}

// Brings both numbers and the button state in line with conversion_. Call it after every change to
// conversion_, as nothing here updates the texts by itself.
void StoreDialog::showConversion() {
    if (convertGoldText) convertGoldText->setText(std::to_string(conversion_.gold()));
    if (convertedBudgetText) convertedBudgetText->setText(std::to_string(conversion_.budget()));
    if (convertButton) convertButton->interactable = conversion_.canConvert();
}

void StoreDialog::onIncConvertButtonClick() {
    conversion_.increase();
    showConversion();
}

void StoreDialog::onDecConvertButtonClick() {
    conversion_.decrease();
    showConversion();
}

// Nothing is converted until the question is answered with yes. The amounts in the message are
// those at the moment of asking, and the handle covers a dialog destroyed while the question is
// open.
void StoreDialog::onConvertGoldToBudgetClick() {
    if (onlyGold || !conversion_.canConvert()) return;
    engine::Handle<engine::Component> self = handle();
    MessageDialog::ask(
        "CONVERT_GOLD_TO_BUDGET_MESSAGE",
        [self](bool ok) {
            auto* dialog = static_cast<StoreDialog*>(self.get());
            if (!ok || !dialog) return;
            dialog->conversion_.convert();
            dialog->showConversion();
        },
        {conversion_.gold(), conversion_.budget()});
}

void StoreDialog::onTabButtonClick(int _tabIndex) {
    // With onlyGold the convert tab's button is hidden, but show can still be given that index, so
    // it is redirected here as well.
    if (onlyGold && _tabIndex == kConvertTab) _tabIndex = kOffersTab;
    tabIndex = _tabIndex;
    for (int i = 0; i < 2; ++i) {
        if (!tabImages[i]) continue;
        // usedColors holds the chosen colour first and the idle one second. The label is coloured
        // separately because setColor on the image changes the face alone.
        tabImages[i]->setColor(i == tabIndex ? usedColors[0] : usedColors[1]);
        Theme::markTabLabel(tabImages[i]->gameObject(), i == tabIndex);
    }
    if (offersPanel) offersPanel->setActive(tabIndex == kOffersTab);
    if (convertPanel) convertPanel->setActive(tabIndex == kConvertTab);
    showConversion();
}

// Runs on each return to the foreground and does nothing unless a row is pending.
void StoreDialog::onResume() {
    StoreDialogOfferItem* pending = senderOfferItem.get();
    if (!pending) return;
    // Cleared before the message appears, so leaving and coming back while it is open does not
    // start a second message for the same click.
    senderOfferItem = {};
    // The callback takes the offer's data apart from the row: if the row is gone by then, only its
    // done mark is skipped and the gift is still granted.
    engine::Handle<engine::Component> item = pending->handle();
    const JsonNode offer = pending->json;
    MessageDialog::show("OFFER_SUCCEED", [item, offer] {
        const std::string tag = offer["tag"].str();
        // A second return to the foreground cannot grant a taken gift again.
        if (Permanent::hasOffer(tag)) return;
        if (auto* line = static_cast<StoreDialogOfferItem*>(item.get())) line->showDone(true);
        // This record is what the hasOffer check above looks for, so it is written in the same
        // callback as the payment.
        Permanent::addOffer(tag, true);
        const int amount = offer["amount"].i();
        if (offer["currency"].str() == "gold") {
            Stocks::setGold(Stocks::gold() + amount);
        } else {
            Stocks::setBudget(Stocks::budget() + amount);
        }
    });
}

void StoreDialog::onCancelClick() {
    // Further taps while the panel scales out are ignored, so the closing steps run once.
    if (closing_) return;
    closing_ = true;
    // Drops a pending offer, so a return to the foreground during the closing animation grants
    // nothing.
    senderOfferItem = {};
    resumeSounds();
    DialogSupport::scaleOutAndDestroy(gameObject(), insideBgr);
}

// Called on closing and again on destruction. The flag lets the first call through and turns the
// second into nothing, which keeps pause and unPause paired.
void StoreDialog::resumeSounds() {
    if (!soundsPaused_) return;
    soundsPaused_ = false;
    VornSounds::unPause();
}

void StoreDialog::onDestroy() {
    // Ends the pause callbacks before the component goes away.
    pauseSubscription_.disconnect();
    // Gone without being closed (a scene load): the sounds it paused must not stay paused.
    resumeSounds();
}

}  // namespace vorn
