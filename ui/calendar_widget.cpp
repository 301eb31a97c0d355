/*
 * Shows the days left, the election year and a countdown badge for the next law, redrawn whenever
 * the calendar reports a change; it also handles skipping a day and the move to the board scene on
 * a board day.
 */
#include "ui/calendar_widget.h"

#include <string>

#include "core/scene_transition.h"
#include "engine/core/game_object.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/game_messages.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "ui/day_summary_dialog.h"

namespace vorn {

CalendarWidget* CalendarWidget::instance = nullptr;

namespace {

void refreshShown() {
    if (CalendarWidget::instance) CalendarWidget::instance->refresh();
}

}  // namespace

void CalendarWidget::onPassDayClick() {
    GameMessages::ask("PASS_DAY_MESSAGE", [](bool ok) {
        if (!ok) return;
        Calendar::skipDay();
        DaySummaryDialog::show(nullptr);
    });
}

void CalendarWidget::refresh() {
    const int daysLeft = Calendar::daysLeft();
    if (daysLeftText) daysLeftText->setText(std::to_string(daysLeft));
    if (yearText) yearText->setText(std::to_string(Calendar::electionPeriodYear(Calendar::electionPeriod())));
    if (!LawBadgeText) return;
    const int spacing = ContentsData::json()["commonParams"]["nextLawDay"].i();
    // Days count down, so the last law day is the larger number. With spacing 7, last law day 50
    // and 47 days left, sinceLaw is 3: the badge shows 7 + 47 - 50 = 4. At 43 left it would reach
    // 0, and the badge is hidden.
    const int sinceLaw = Calendar::lastLawDay() - daysLeft;
    engine::GameObject* badge = LawBadgeText->gameObject().parent();
    if (badge) badge->setActive(sinceLaw < spacing);
    LawBadgeText->setText(std::to_string(spacing + daysLeft - Calendar::lastLawDay()));
}

void CalendarWidget::awake() {
    instance = this;
    // The listener goes through instance rather than this widget, so a change after its
    // destruction does nothing.
    Calendar::setChangeListener(refreshShown);
    refresh();
    if (SceneNames::isHub(SceneTransition::currentScene()) && Calendar::isBoardDay(Calendar::daysLeft())) {
        SceneTransition::load(SceneNames::kBoard);
    }
    Lang::executeHierarchy(&gameObject(), false);
}

void CalendarWidget::onDestroy() {
    if (instance == this) instance = nullptr;
}

}  // namespace vorn
