/*
 * Shows the budget, the income and the expenses on three tabs and offers ways to get more money.
 * FinanceDialog::show takes one FinanceOverview and fills the sums and both detail lists from it;
 * after that only the budget text is renewed, through showBudget, when the extra tax or a watched
 * video changes the budget. onTabClick decides which blocks are visible. The answers of the
 * message and the video arrive later, so their callbacks hold a handle to the dialog: the money
 * changes in any case, and the text only if the dialog still lives.
 */
#include "ui/finance_dialog.h"

#include "core/ads_manager.h"
#include "core/reward_video_button.h"
#include "engine/core/resources.h"
#include "engine/tween/tweens.h"
#include "engine/ui/ui_factory.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/finance.h"
#include "state/stocks.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/message_dialog.h"
#include "ui/store_dialog.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// The layout's three sums of one side, with their captions.
GameObject* sumBlock(GameObject& parent, const char* name, const char* caption, engine::Vector2 position,
                     engine::Text*& total, engine::Text*& hq, engine::Text*& buildings) {
    // The three text pointers are references to the caller's own, so the dialog's members can be
    // passed in and come back filled.
    GameObject* block = UiFactory::node(parent, name);
    UiFactory::rect(*block).place({0.5f, 0.5f}, {900, 220}, position);
    // A caption uses its language key both as object name and as text; show has the dialog's texts
    // translated when it is created.
    WalletLayout::text(*block, caption, caption, Theme::FontSize::large, {-250, 70}, {400, 60});
    total = WalletLayout::text(*block, "sum", "", Theme::FontSize::large, {300, 70}, {260, 60});
    WalletLayout::text(*block, "FINANCE_HQ", "FINANCE_HQ", Theme::FontSize::small, {-250, 0}, {400, 50});
    hq = WalletLayout::text(*block, "hqSum", "", Theme::FontSize::small, {300, 0}, {260, 50});
    WalletLayout::text(*block, "FINANCE_BUILDINGS", "FINANCE_BUILDINGS", Theme::FontSize::small, {-250, -60}, {400, 50});
    buildings = WalletLayout::text(*block, "buildingSum", "", Theme::FontSize::small, {300, -60}, {260, 50});
    return block;
}

void buildFinanceDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1100, 1500});
    auto* dialog = root.addComponent<FinanceDialog>();
    dialog->insideBgr = panel;
    // The tab listeners below hold this handle, so a click after the dialog is gone does nothing.
    engine::Handle<engine::Component> self = dialog->handle();
    WalletLayout::text(*panel, "FINANCE_TITLE", "FINANCE_TITLE", Theme::FontSize::title, {0, 680}, {900, 80});
    const char* tabKeys[] = {"FINANCE_TAB_SUMMARY", "FINANCE_TAB_INCOME", "FINANCE_TAB_EXPENSES"};
    for (int i = 0; i < 3; ++i) {
        // The tabs stand 340 apart at x = -340, 0 and 340; at 320 wide that leaves 20 between
        // neighbours. The index is captured by value, so each tab reports its own.
        GameObject* tab = WalletLayout::button(*panel, tabKeys[i], tabKeys[i], {-340.0f + 340.0f * i, 580}, {320, 80},
                                               Theme::primary, [self, i] {
                                                   if (auto* owner = self.get()) static_cast<FinanceDialog*>(owner)->onTabClick(i);
                                               });
        dialog->tabImages[i] = tab->getComponent<engine::Image>();
    }
    // Holds what belongs to the first tab alone: the budget, the extra tax and the video offer.
    GameObject* summary = UiFactory::node(*panel, "summaryObject");
    dialog->summaryObject = summary;
    WalletLayout::text(*summary, "FINANCE_BUDGET", "FINANCE_BUDGET", Theme::FontSize::large, {-250, 470}, {400, 60});
    dialog->budgetText = WalletLayout::text(*summary, "budgetText", "", Theme::FontSize::large, {300, 470}, {260, 60});
    WalletLayout::text(*summary, "EXTRA_TAX", "EXTRA_TAX", Theme::FontSize::body, {-250, -420}, {400, 60});
    dialog->extraTaxText = WalletLayout::text(*summary, "extraTaxText", "", Theme::FontSize::body, {300, -420}, {260, 60});
    // Tall enough for a label on two lines: the video offer does not fit one in either language.
    WalletLayout::button(*summary, "extraTaxButton", "EXTRA_TAX_BUTTON", {-260, -520}, {380, 110}, Theme::ok,
                         engine::bindMethod(*dialog, &FinanceDialog::onExtraTaxClick));
    WalletLayout::button(*summary, "watchVideoButton", "FINANCE_WATCH_VIDEO", {260, -520}, {380, 110}, Theme::ok,
                         engine::bindMethod(*dialog, &FinanceDialog::onWatchVideoClick));

    // Both sum blocks hang from the panel and not from summaryObject, because each is also shown
    // above its own detail list.
    dialog->inSummaryObject = sumBlock(*panel, "inSummaryObject", "FINANCE_INCOME", {0, 280}, dialog->inSumText,
                                       dialog->inHqSumText, dialog->inBuildingSumText);
    dialog->outSummaryObject = sumBlock(*panel, "outSummaryObject", "FINANCE_EXPENSES", {0, 20}, dialog->outSumText,
                                        dialog->outHqSumText, dialog->outBuildingSumText);
    dialog->inDetailObject = UiFactory::node(*panel, "inDetailObject");
    dialog->incomeDetailContents = WalletLayout::list(*dialog->inDetailObject, "incomeDetailContents", {0, -100}, {960, 900}, 0);
    dialog->outDetailObject = UiFactory::node(*panel, "outDetailObject");
    dialog->outgoingDetailContents =
        WalletLayout::list(*dialog->outDetailObject, "outgoingDetailContents", {0, -100}, {960, 900}, 0);

    // Store and close are children of the panel itself, so they stay visible on all three tabs.
    WalletLayout::button(*panel, "storeButton", "FINANCE_STORE", {-260, -660}, {380, 90}, Theme::gold,
                         engine::bindMethod(*dialog, &FinanceDialog::onStoreClick));
    WalletLayout::button(*panel, "closeButton", "CLOSE", {260, -660}, {380, 90}, Theme::danger,
                         engine::bindMethod(*dialog, &FinanceDialog::onCloseClick));
}

// DialogTemplates does not register this dialog, so show calls this before DialogSupport::create
// looks the template up.
void ensureTemplate() {
    if (!engine::Resources::hasTemplate("Dialogs/FinanceDialog")) {
        engine::Resources::addTemplate("Dialogs/FinanceDialog", buildFinanceDialog);
    }
}

void setText(engine::Text* text, const std::string& value) {
    if (text) text->setText(value);
}

}  // namespace

// Builds a bare row with empty texts. init has to follow before the count or the sum is set, since
// it stores the title and puts the count back to 0.
FinanceDialogItem* FinanceDialogItem::create(GameObject& parent) {
    GameObject* root = UiFactory::node(parent, "FinanceDialogItem");
    auto& rect = UiFactory::rect(*root);
    rect.place({0.5f, 1.0f}, {960, 60});
    auto* item = root->addComponent<FinanceDialogItem>();
    item->selfRect = &rect;
    GameObject* line = UiFactory::image(*root, "lineImage", Theme::primary);
    UiFactory::rect(*line).place({0.5f, 0.0f}, {960, 2}, {0, 0}, {0.5f, 0.0f});
    item->lineImage = line->getComponent<engine::Image>();
    item->titleText = WalletLayout::text(*root, "titleText", "", Theme::FontSize::small, {-200, 0}, {540, 50});
    item->sumText = WalletLayout::text(*root, "sumText", "", Theme::FontSize::small, {330, 0}, {260, 50});
    return item;
}

// A main row gets a shaded background and keeps the size it was built with; any other row is made
// lower, with a different font size and a thinner line. Returns the item so that setSum can be
// chained.
FinanceDialogItem* FinanceDialogItem::init(bool _isMain, const std::string& _title) {
    if (_isMain) {
        gameObject().addComponent<engine::Image>(Theme::rowShade);
    } else {
        if (selfRect) selfRect->setSizeDelta({selfRect->sizeDelta().x, 50});
        if (titleText) titleText->fontSize = Theme::FontSize::body;
        if (sumText) sumText->fontSize = Theme::FontSize::body;
        if (lineImage) {
            if (auto* rect = lineImage->gameObject().getComponent<engine::RectTransform>()) rect->setSizeDelta({960, 1});
        }
    }
    // The title is stored before setCount, which composes the visible text from it. setSum is then
    // called with the sum the item already holds, to bring text and colours in line with it.
    title = _title;
    setCount(0);
    setSum(sum);
    return this;
}

FinanceDialogItem* FinanceDialogItem::setSum(int _sum) {
    sum = _sum;
    // Zero counts with the negative sums: 1 takes usedColors[0], while 0 and -5 take
    // usedColors[1]. The title gets the same colour as the sum.
    const engine::Color color = sum > 0 ? usedColors[0] : usedColors[1];
    if (sumText) {
        sumText->setText(signedAmount(sum));
        sumText->setColor(color);
    }
    if (titleText) titleText->setColor(color);
    return this;
}

void FinanceDialogItem::setCount(int value) {
    mCount = value;
    // Composed from the stored title each time and not from the text on screen, so repeated calls
    // do not pile up counts.
    if (titleText) titleText->setText(countedTitle(title, mCount));
}

FinanceDialog* FinanceDialog::show() {
    ensureTemplate();
    GameObject* root = DialogSupport::create("FinanceDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<FinanceDialog>();
    // A single overview feeds the lists and the sums, so the two come from the same state of the
    // game.
    const FinanceOverview overview = FinanceOverview::build();
    dialog->showBudget();
    setText(dialog->extraTaxText, "+" + std::to_string(ContentsData::commonParams()["extraTax"].i()));
    auto fill = [](GameObject* list, const std::vector<FinanceLine>& lines) {
        if (!list) return;
        for (const FinanceLine& line : lines) {
            // The order matters: init resets the count to 0, so the line's real count is set after
            // it.
            FinanceDialogItem* item = FinanceDialogItem::create(*list)->init(false, line.title)->setSum(line.sum);
            item->setCount(line.count);
        }
    };
    fill(dialog->incomeDetailContents, overview.income);
    fill(dialog->outgoingDetailContents, overview.expenses);
    dialog->inHqSum = overview.inHqSum;
    dialog->inBuildingSum = overview.inBuildingSum;
    dialog->outHqSum = overview.outHqSum;
    dialog->outBuildingSum = overview.outBuildingSum;
    dialog->inSum = overview.inSum();
    dialog->outSum = overview.outSum();
    setText(dialog->inSumText, std::to_string(dialog->inSum));
    setText(dialog->inHqSumText, std::to_string(dialog->inHqSum));
    setText(dialog->inBuildingSumText, std::to_string(dialog->inBuildingSum));
    setText(dialog->outSumText, std::to_string(dialog->outSum));
    setText(dialog->outHqSumText, std::to_string(dialog->outHqSum));
    setText(dialog->outBuildingSumText, std::to_string(dialog->outBuildingSum));
    // Marks the first tab and brings the freshly built blocks into its state before the panel
    // scales in.
    dialog->onTabClick(0);
    if (dialog->insideBgr) DialogSupport::scaleIn(*dialog->insideBgr, 0.8f);
    return dialog;
}

void FinanceDialog::showBudget() {
    const int budget = Stocks::budget();
    if (!budgetText) return;
    budgetText->setText(signedAmount(budget));
    // A budget of 0 is coloured like a negative one. The first two colours of this array belong to
    // the tabs, the next two to the budget.
    budgetText->setColor(budget > 0 ? usedColors[2] : usedColors[3]);
}

void FinanceDialog::onTabClick(int _index) {
    for (int i = 0; i < 3; ++i) {
        if (!tabImages[i]) continue;
        tabImages[i]->setColor(i == _index ? usedColors[0] : usedColors[1]);
        Theme::markTabLabel(tabImages[i]->gameObject(), i == _index);
    }
    // An index outside 0 to 2 leaves no tab marked and the blocks as they were.
    if (_index < 0 || _index > 2) return;
    auto show = [](GameObject* object, bool visible) {
        if (object) object->setActive(visible);
    };
    show(summaryObject, _index == 0);
    // Each sum block is hidden only on the other side's tab: index 0 shows both, 1 the income
    // alone and 2 the expenses alone.
    show(inSummaryObject, _index != 2);
    show(outSummaryObject, _index != 1);
    show(inDetailObject, _index == 1);
    show(outDetailObject, _index == 2);
}

void FinanceDialog::onExtraTaxClick() {
    const auto refusal = ExtraTax::refusal();
    // This refusal is shown as a plain message; the other refusals and the question itself share
    // the title and party logo set at the end.
    if (refusal && refusal->key == "MUST_BE_RULER") {
        MessageDialog::show(refusal->key);
        return;
    }
    MessageDialog* message = nullptr;
    if (refusal) {
        message = MessageDialog::show(refusal->key, LangArgs(refusal->args.begin(), refusal->args.end()));
    } else {
        engine::Handle<engine::Component> self = handle();
        message = MessageDialog::ask("EXTRA_TAX_MESSAGE", [self](bool ok) {
            if (!ok) return;
            // Done before the handle is checked: a confirmed tax counts even if this dialog has
            // closed meanwhile, and only the redraw needs it.
            ExtraTax::apply();
            if (auto* owner = self.get()) static_cast<FinanceDialog*>(owner)->showBudget();
        });
    }
    if (!message) return;
    message->setTitle("EXTRA_TAX");
    if (CurrentGame::partyLogo) message->setTitleImage(CurrentGame::partyLogo);
}

void FinanceDialog::onWatchVideoClick() {
    engine::Handle<engine::Component> self = handle();
    AdsManager::showRewarded([self](bool rewardEarned) {
        if (!rewardEarned) return;
        // The budget is read when the reward arrives, not when the button is tapped, so changes
        // made during the video are kept. With a budget of 300 by then and a budgetForAd of 50, it
        // becomes 350.
        Stocks::setBudget(Stocks::budget() + ContentsData::commonParams()["budgetForAd"].i());
        if (auto* owner = self.get()) static_cast<FinanceDialog*>(owner)->showBudget();
        RewardVideoButton::restartAll();
    });
}

void FinanceDialog::onStoreClick() {
    // With a panel present this only starts the shrinking, so the store opens while this dialog is
    // still on its way out.
    onCloseClick();
    StoreDialog::show(1, false);
}

void FinanceDialog::onCloseClick() {
    // The store button closes through here as well; the flag keeps a second call from starting
    // another shrink and destroy.
    if (closing_) return;
    closing_ = true;
    DialogSupport::scaleOutAndDestroy(gameObject(), insideBgr);
}

}  // namespace vorn
