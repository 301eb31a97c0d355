/*
 * Shows the score lines and total, moves the game on to the next period and submits the score.
 * show fills the panel but keeps it at zero scale until the submission reports back: success makes
 * it grow into view, failure closes the dialog with false. The OK button closes it with true. Both
 * ways meet in close, which passes the flag to the stored action once the shrink is over and then
 * destroys the root.
 */
#include "ui/score_dialog.h"

#include <cmath>

#include "engine/core/resources.h"
#include "engine/ui/ui_factory.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/score_utils.h"
#include "ui/activity_indicator.h"
#include "ui/dialog_support.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn {

namespace {

using engine::GameObject;
using engine::UiFactory;

// Total and title start empty and the list has no lines; show fills them for the period being
// scored.
void buildScoreDialog(GameObject& root) {
    GameObject* panel = WalletLayout::panel(root, {1040, 1400});
    auto* dialog = root.addComponent<ScoreDialog>();
    dialog->insideBgr = panel;
    dialog->titleText = WalletLayout::text(*panel, "titleText", "", Theme::FontSize::title, {0, 620}, {940, 90});
    dialog->itemsRoot = WalletLayout::list(*panel, "itemsRoot", {0, 40}, {940, 1000}, 6);
    WalletLayout::text(*panel, "SCORE_TOTAL", "SCORE_TOTAL", Theme::FontSize::large, {-240, -520}, {440, 70});
    dialog->totalScoreText = WalletLayout::text(*panel, "totalScoreText", "", Theme::FontSize::title, {280, -520}, {360, 70}, Theme::gold);
    WalletLayout::button(*panel, "closeButton", "OK", {0, -620}, {380, 100}, Theme::ok,
                         engine::bindMethod(*dialog, &ScoreDialog::onCloseClick));
}

void ensureTemplate() {
    if (!engine::Resources::hasTemplate("Dialogs/ScoreDialog")) {
        engine::Resources::addTemplate("Dialogs/ScoreDialog", buildScoreDialog);
    }
}

void addLine(GameObject& list, const ScoreLine& line) {
    GameObject* item = UiFactory::node(list, "ScoreDialogItem");
    UiFactory::rect(*item).place({0.5f, 1.0f}, {940, 64});
    WalletLayout::text(*item, "titleText", line.title, Theme::FontSize::body, {-200, 0}, {540, 60});
    WalletLayout::text(*item, "scoreText", std::to_string(line.score), Theme::FontSize::body, {330, 0}, {260, 60});
}

}  // namespace

ScoreDialog* ScoreDialog::show(ResultAction _action) {
    ensureTemplate();
    GameObject* root = DialogSupport::create("ScoreDialog", true);
    if (!root) return nullptr;
    auto* dialog = root->getComponent<ScoreDialog>();
    dialog->scoreResultAction = std::move(_action);
    // Gives the player something to see while the panel is still invisible; the busy callback
    // below hides it again.
    ActivityIndicator::show(0.0f);
    if (dialog->titleText) {
        dialog->titleText->setText(DialogSupport::text("THIS_PERIOD_SUCCESS_SCORE", {Calendar::electionPeriodYear(-1)}));
    }
    // Lines, total and the year in the title are all read before nextPeriod, so they describe the
    // state before the game moves on.
    const std::vector<ScoreLine> lines = ScoreUtils::scoreLines();
    if (dialog->itemsRoot) {
        for (const ScoreLine& line : lines) addLine(*dialog->itemsRoot, line);
    }
    // llround rounds halves away from zero, so a total of 12.5 shows as 13.
    if (dialog->totalScoreText) dialog->totalScoreText->setText(std::to_string(std::llround(ScoreUtils::scoreTotal())));
    // Hidden by scale, not by deactivating it, so that scaleIn can grow it from 0 once the score
    // is sent.
    if (dialog->insideBgr) dialog->insideBgr->transform().setLocalScale({0, 0, 0});
    // Runs whatever the submission's outcome, since it comes before the submission starts.
    CurrentGame::nextPeriod();

    engine::Handle<engine::Component> self = dialog->handle();
    // The answer may come after the dialog has been destroyed, so the second callback checks a
    // handle. The first uses only the shared indicator and works without the dialog.
    ScoreSubmission::start(
        [](bool busy) {
            if (busy) {
                ActivityIndicator::show(0.0f);
            } else {
                ActivityIndicator::hide();
            }
        },
        [self](bool sent) {
            auto* owner = static_cast<ScoreDialog*>(self.get());
            if (!owner) return;
            if (!sent) {
                // The panel is still at zero scale here, so the player does not see the scores;
                // the action learns of the failure through false.
                owner->close(false);
            } else if (owner->insideBgr) {
                DialogSupport::scaleIn(*owner->insideBgr, 0.0f);
            }
        });
    return dialog;
}

void ScoreDialog::onCloseClick() { close(true); }

void ScoreDialog::close(bool success) {
    // The first call settles the result: once closing has begun, neither OK nor a late failure can
    // change the flag.
    if (closing_) return;
    closing_ = true;
    engine::Handle<engine::Component> self = handle();
    // The flag is captured by value because this normally runs when the animation ends, after
    // close has returned.
    auto finish = [self, success] {
        auto* dialog = static_cast<ScoreDialog*>(self.get());
        if (!dialog) return;
        ResultAction action = std::move(dialog->scoreResultAction);
        engine::GameObject& root = dialog->gameObject();
        if (action) action(success);
        root.destroy();
    };
    // With no panel the action runs straight away, inside this call.
    if (!insideBgr) {
        finish();
        return;
    }
    DialogSupport::scaleOut(*insideBgr).onComplete(finish);
}

}  // namespace vorn
