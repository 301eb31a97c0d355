/*
 * Builds the leaderboard from code, asks the server for one category at a time and fills the rows
 * from the reply. `show` registers the template once, creates the dialog with its panel scaled to
 * nothing and selects tab 0, which starts the first request. Each reply replaces the rows and
 * settles the line at the bottom; the first also scales the panel in. Callbacks hold a handle to
 * the dialog, because a reply or click may arrive after it is destroyed.
 */
#include "ui/leaderboard_dialog.h"

#include "core/db_manager.h"
#include "engine/core/resources.h"
#include "engine/ui/ui_factory.h"
#include "party/resource_pictures.h"
#include "state/score_utils.h"
#include "ui/activity_indicator.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/message_dialog.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

void buildLeaderboardDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1100, 1500});
    auto* dialog = root.addComponent<LeaderboardDialog>();
    dialog->insideBgr = panel;
    engine::Handle<engine::Component> self = dialog->handle();
    WalletLayout::text(*panel, "LEADERBOARD_TITLE", "LEADERBOARD_TITLE", Theme::FontSize::title, {0, 680}, {900, 80});
    const char* tabKeys[] = {"LEADERBOARD_TAB_0", "LEADERBOARD_TAB_1", "LEADERBOARD_TAB_2", "LEADERBOARD_TAB_3"};
    // Four tabs share the panel's width: a smaller label keeps "Tüm zamanlar" on one line.
    Theme::ButtonStyle tabStyle = Theme::panelButton(Theme::primary, {240, 80});
    tabStyle.fontSize = Theme::FontSize::small;
    for (int i = 0; i < 4; ++i) {
        GameObject* tab = Theme::button(*panel, tabKeys[i], tabKeys[i], tabStyle);
        // Tab centres run -390, -130, 130 and 390: a step of 260 leaves 20 units between tabs 240
        // wide.
        UiFactory::rect(*tab).place({0.5f, 0.5f}, tabStyle.size, {-390.0f + 260.0f * i, 580});
        tab->getComponent<engine::Button>()->addListener([self, i] {
            if (auto* owner = self.get()) static_cast<LeaderboardDialog*>(owner)->onTabClick(i);
        });
        dialog->tabImages[i] = tab->getComponent<engine::Image>();
    }
    dialog->itemsRoot = WalletLayout::list(*panel, "itemsRoot", {0, 20}, {1020, 1000}, 4);
    dialog->myItem = LeaderboardDialogItem::create(*panel, "myItem");
    UiFactory::rect(dialog->myItem->gameObject()).place({0.5f, 0.5f}, {1020, 90}, {0, -560});
    // Takes the same place as `myItem`; `showReply` activates one of the two and hides the other.
    dialog->dontHaveScoreYetObject = UiFactory::node(*panel, "dontHaveScoreYetObject");
    UiFactory::rect(*dialog->dontHaveScoreYetObject).place({0.5f, 0.5f}, {1020, 90}, {0, -560});
    WalletLayout::text(*dialog->dontHaveScoreYetObject, "DONT_HAVE_SCORE_YET", "DONT_HAVE_SCORE_YET", Theme::FontSize::body, {0, 0}, {1000, 80});
    WalletLayout::button(*panel, "closeButton", "CLOSE", {0, -670}, {380, 90}, Theme::danger, engine::bindMethod(*dialog, &LeaderboardDialog::onCloseClick));
}

void ensureTemplate() {
    // The builder is registered only if the name is still free, so opening the dialog again reuses
    // the template.
    if (!engine::Resources::hasTemplate("Dialogs/LeaderboardDialog")) {
        engine::Resources::addTemplate("Dialogs/LeaderboardDialog", buildLeaderboardDialog);
    }
}

}  // namespace

LeaderboardDialogItem* LeaderboardDialogItem::create(GameObject& parent, const char* name) {
    GameObject* root = UiFactory::node(parent, name);
    UiFactory::rect(*root).place({0.5f, 1.0f}, {1020, 84});
    auto* item = root->addComponent<LeaderboardDialogItem>();
    item->rankText = WalletLayout::text(*root, "rankText", "", Theme::FontSize::small, {-460, 0}, {90, 70});
    item->partyIcon = WalletLayout::icon(*root, "partyIcon", {-370, 0}, {70, 70}, engine::Color::white());
    item->partyInsideIcon = WalletLayout::icon(*root, "partyInsideIcon", {-370, 0}, {56, 56}, engine::Color::white());
    item->nameText = WalletLayout::text(*root, "nameText", "", Theme::FontSize::small, {-150, 16}, {340, 44});
    item->partyText = WalletLayout::text(*root, "partyText", "", Theme::FontSize::caption, {-150, -22}, {340, 36});
    item->ratioText = WalletLayout::text(*root, "ratioText", "", Theme::FontSize::small, {170, 0}, {220, 70});
    item->scoreText = WalletLayout::text(*root, "scoreText", "", Theme::FontSize::small, {390, 0}, {220, 70});
    return item;
}

void LeaderboardDialogItem::show(const LeaderboardLine& line) {
    if (rankText) rankText->setText(line.rankText);
    if (nameText) nameText->setText(line.nameText);
    if (partyText) partyText->setText(line.partyText);
    if (ratioText) ratioText->setText(line.ratioText);
    if (scoreText) scoreText->setText(line.scoreText);
    if (partyIcon) {
        // The outer icon is drawn only for a custom party's line, while the inner one gets its
        // colour and picture for every line.
        partyIcon->setEnabled(line.custom);
        partyIcon->setColor(line.outerColor);
    }
    if (partyInsideIcon) {
        partyInsideIcon->setColor(line.innerColor);
        partyInsideIcon->sprite = ResourcePictures::sprite(line.picture);
    }
}

LeaderboardDialog* LeaderboardDialog::show() {
    ensureTemplate();
    GameObject* root = DialogSupport::create("LeaderboardDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<LeaderboardDialog>();
    // The panel stays invisible until the first reply, so the player doesn't see an empty list;
    // `showReply` scales it up.
    if (dialog->insideBgr) dialog->insideBgr->transform().setLocalScale({0, 0, 0});
    dialog->onTabClick(0);
    return dialog;
}

void LeaderboardDialog::onTabClick(int index) {
    // Returns before `listType` changes, so the list and the marked tab stay as they were behind
    // the service's screen.
    if (index == kGamesServiceTab) {
        GamesLeaderboard::showBoard();
        return;
    }
    listType = index;
    for (int i = 0; i < static_cast<int>(tabImages.size()); ++i) {
        if (tabImages[i]) Theme::markTab(tabImages[i]->gameObject(), i == listType);
    }
    request();
}

void LeaderboardDialog::request() {
    ActivityIndicator::show(0.0f);
    engine::Handle<engine::Component> self = handle();
    DBManager::leaderboard(listType, [self](JsonNode reply) {
        // Hidden before the checks below, so the indicator goes away even when the dialog has
        // closed while waiting.
        ActivityIndicator::hide();
        auto* dialog = static_cast<LeaderboardDialog*>(self.get());
        if (!dialog || dialog->closing_) return;
        if (!reply.exists()) {
            // A failed request closes the whole dialog, on later tabs too, and the message takes
            // its place.
            dialog->onCloseClick();
            MessageDialog::show("CONNECTION_ERROR");
            return;
        }
        dialog->showReply(reply);
    });
}

void LeaderboardDialog::showReply(const JsonNode& reply) {
    if (itemsRoot) {
        for (GameObject* old : itemsRoot->children()) old->destroy();
        // Rows are numbered by their order in the reply, starting at 1; the player's own line uses
        // the rank the server sent, as it may lie outside the list.
        int rank = 1;
        for (const JsonNode& entry : reply["users"]) {
            LeaderboardDialogItem::create(*itemsRoot, "LeaderboardDialogItem")->show(LeaderboardLine::from(entry, rank++));
        }
    }
    // A reply without "me" means the player has no rank in this category.
    const bool ranked = reply.HasField("me");
    if (myItem) {
        myItem->gameObject().setActive(ranked);
        if (ranked) myItem->show(LeaderboardLine::from(reply["me"], reply["me"]["rank"].i()));
    }
    if (dontHaveScoreYetObject) dontHaveScoreYetObject->setActive(!ranked);
    // Later tab changes replace the rows in place without playing the opening animation again.
    if (firstOpen) {
        firstOpen = false;
        if (insideBgr) DialogSupport::scaleIn(*insideBgr, 0.9f);
    }
}

void LeaderboardDialog::onCloseClick() {
    // A second close, such as a click during the closing animation, must not start the animation
    // and destruction again.
    if (closing_) return;
    closing_ = true;
    DialogSupport::scaleOutAndDestroy(gameObject(), insideBgr);
}

}  // namespace vorn
