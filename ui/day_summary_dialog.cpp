/*
 * Turns the lines gathered in the current game's "daySummary" into a dialog and empties that
 * summary. show takes the lines, instantiates the template under the canvas, fills members that
 * are still null by object name, adds one item per line and scales the panel up. Closing runs from
 * onCloseClick through the interstitial's callback to hideClass, which shrinks the panel, runs the
 * result action and destroys the dialog. The closing callbacks hold a handle and look the dialog
 * up again, since it may be gone by then.
 */
#include "ui/day_summary_dialog.h"

#include "core/ads_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene.h"
#include "engine/core/text_component.h"
#include "engine/tween/tweens.h"
#include "engine/ui/image.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "ui/day_summary_layout.h"

namespace vorn {

namespace {

constexpr float kAnimationSeconds = 0.3f;

// The root is tested on its own so that a template whose root carries the wanted name is matched
// too.
engine::GameObject* findIn(engine::GameObject& root, const char* name) {
    return root.name() == name ? &root : root.findDescendant(name);
}

}  // namespace

// An empty day still gives a list: without the "daySummary" field the empty-day text is added
// first, ahead of the days-left line.
std::vector<std::string> DaySummaryDialog::takeLines() {
    JsonNode doc = CurrentGame::json();
    if (!doc.HasField("daySummary")) Calendar::addToSummary(Lang::text("EMPTY_DAY_SUMMARY_TEXT", {}));
    // While the flag is up the day has been counted already but not yet seen.
    const int days = Calendar::showSummaryFlag() ? Calendar::daysLeft() + 1 : Calendar::daysLeft();
    // With 9 in the calendar the line says 10 while the flag is up, and 9 once it is down.
    Calendar::addToSummary(Lang::text("DAY_SUMMARY_DAYS_LEFT", {days}));
    std::vector<std::string> lines;
    for (const JsonNode& line : doc["daySummary"]) lines.push_back(line.str());
    // The copy has to come first: after this the returned strings are what is left of the day's
    // lines.
    Calendar::clearSummary();
    return lines;
}

DaySummaryDialog* DaySummaryDialog::show(ResultAction action) {
    // A dialog on a screen about to be replaced (the board meeting of a board day) would go
    // with it and take the day's lines along: they stay for the summary after it.
    if (!engine::SceneManager::pendingSceneName().empty()) {
        engine::Log::info("day summary: kept for the next screen, " + engine::SceneManager::pendingSceneName());
        // takeLines is not reached on this path, so nothing is cleared. The action is not run
        // either.
        Calendar::setShowSummaryFlag(true);
        return nullptr;
    }
    std::vector<std::string> lines = takeLines();
    DaySummaryLayout::ensureTemplate();
    engine::GameObject* canvas = engine::GameObject::find("Canvas");
    engine::GameObject* root = canvas ? engine::Resources::instantiate("Dialogs/DaySummaryDialog", canvas) : nullptr;
    if (!root) {
        engine::Log::warning("day summary: no \"Canvas\" or no \"Dialogs/DaySummaryDialog\" template on this screen");
        // Without a dialog there is no close to wait for, so the action runs at once.
        if (action) action();
        return nullptr;
    }
    root->setName("DaySummaryDialog");
    Lang::executeHierarchy(root, true);
    auto* dialog = root->getComponent<DaySummaryDialog>();
    if (!dialog) dialog = root->addComponent<DaySummaryDialog>();
    // Members wired by the template are kept; the search by name serves a template that left them
    // null or had no DaySummaryDialog at all.
    if (!dialog->insideBgr) dialog->insideBgr = findIn(*root, "insideBgr");
    if (!dialog->contents) dialog->contents = findIn(*root, "contents");
    if (!dialog->logoImage) dialog->logoImage = findIn(*root, "logoImage");
    if (!dialog->daySummaryItemTemplate) dialog->daySummaryItemTemplate = findIn(*root, "daySummaryItemTemplate");
    dialog->resultAction = std::move(action);
    if (dialog->logoImage && CurrentGame::partyLogo) {
        if (auto* image = dialog->logoImage->getComponent<engine::Image>()) image->sprite = CurrentGame::partyLogo;
    }

    if (dialog->contents && dialog->daySummaryItemTemplate) {
        for (const auto& line : lines) {
            engine::GameObject* item = engine::GameObject::instantiate(*dialog->daySummaryItemTemplate, dialog->contents);
            item->setActive(true);
            if (auto* text = item->getComponentInChildren<engine::TextComponent>(true)) text->setText("- " + line);
        }
        // In the built layout the template is itself a child of the list, so it is hidden once
        // copied or it would show as a blank row.
        dialog->daySummaryItemTemplate->setActive(false);
    }
    if (dialog->insideBgr) {
        dialog->insideBgr->transform().setLocalScale({0.0f, 0.0f, 0.0f});
        engine::Tweens::scale(*dialog->insideBgr, 1.0f, kAnimationSeconds).setEase(engine::Ease::OutBack).setRealTime();
    }
    return dialog;
}

void DaySummaryDialog::onCloseClick() {
    // Further taps while the interstitial is up or the panel shrinks are ignored, so one close
    // asks for one ad and runs the action once.
    if (closing_) return;
    closing_ = true;
    engine::Handle<engine::Component> self = handle();
    AdsManager::showInterstitial([self]() {
        if (auto* component = self.get()) static_cast<DaySummaryDialog*>(component)->hideClass();
    });
}

void DaySummaryDialog::hideClass() {
    engine::Handle<engine::Component> self = handle();
    auto finish = [self]() {
        auto* dialog = static_cast<DaySummaryDialog*>(self.get());
        if (!dialog) return;
        // Moved out of the member first, so the action being run no longer belongs to the dialog.
        // It runs while the dialog's tree still exists.
        ResultAction action = std::move(dialog->resultAction);
        engine::GameObject& root = dialog->gameObject();
        if (action) action();
        root.destroy();
    };
    if (!insideBgr) {
        finish();
        return;
    }
    engine::Tweens::scale(*insideBgr, 0.0f, kAnimationSeconds).setEase(engine::Ease::InBack).setRealTime().onComplete(finish);
}

}  // namespace vorn
