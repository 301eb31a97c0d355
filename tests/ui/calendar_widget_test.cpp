/*
 * Checks the calendar's texts, law badge and skip button against the Calendar state, once with a
 * widget wired by hand and otherwise with the one DaySummaryLayout builds. The widget follows
 * Calendar by itself: the tests change the state and read the texts without asking for a refresh.
 * A click on the button passes a day, which also costs votes, logs an event and, on a board day,
 * leads to the Board scene while the summary lines wait.
 */
#include "ui/calendar_widget.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/ui/day_cycle_fixture.h"
#include "ui/day_summary_dialog.h"
#include "ui/day_summary_layout.h"

namespace vorn::test {
namespace {

class CalendarWidgetTest : public DayCycleTest {};

TEST_F(CalendarWidgetTest, CalendarWidgetShowsDaysYearAndLawBadge) {
    engine::GameObject* root = engine::GameObject::create("Calendar");
    engine::GameObject* badge = engine::GameObject::create("LawBadge", root);
    auto* days = engine::GameObject::create("days", root)->addComponent<PlainText>();
    auto* year = engine::GameObject::create("year", root)->addComponent<PlainText>();
    auto* law = engine::GameObject::create("lawDays", badge)->addComponent<PlainText>();
    // With the last law day set to today, the badge must show the full waiting time.
    Calendar::setLastLawDay(Calendar::daysLeft());
    // The root stays inactive until the three texts are assigned, so that the widget finds them
    // when it becomes active.
    root->setActive(false);
    auto* calendar = root->addComponent<CalendarWidget>();
    calendar->daysLeftText = days;
    calendar->yearText = year;
    calendar->LawBadgeText = law;
    root->setActive(true);
    EXPECT_EQ(CalendarWidget::instance, calendar);
    EXPECT_EQ(days->value, std::to_string(Calendar::daysLeft()));
    EXPECT_EQ(year->value, std::to_string(commonParams()["firstElectionYear"].i()));
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(law->value, std::to_string(commonParams()["nextLawDay"].i()));
    Calendar::passDay();
    EXPECT_EQ(days->value, std::to_string(Calendar::daysLeft()));
    EXPECT_EQ(law->value, std::to_string(commonParams()["nextLawDay"].i() - 1));
    // Days count down, so the wait is over at the last law day minus nextLawDay: with a law at 100
    // and a wait of 7, nothing is left at 93 and the badge hides.
    Calendar::setDaysLeft(Calendar::lastLawDay() - commonParams()["nextLawDay"].i());
    EXPECT_FALSE(badge->activeSelf());
}


TEST_F(CalendarWidgetTest, SkippingADayCostsVotesEverywhere) {
    engine::GameObject* root = engine::GameObject::create("Calendar");
    // No texts are assigned here; passing the day has to work without them.
    auto* calendar = root->addComponent<CalendarWidget>();
    const float before = CurrentGame::parties()["votes"]["AUP"].n();
    onlyRival("KLP", 0.0f, {});
    calendar->onPassDayClick();
    EXPECT_LT(CurrentGame::parties()["votes"]["AUP"].n(), before);
    // The expected value rests on a new game starting with totalDays left.
    EXPECT_EQ(Calendar::daysLeft(), commonParams()["totalDays"].i() - 1);
    EXPECT_NE(std::find(analytics.events.begin(), analytics.events.end(), "day_skip"), analytics.events.end());
}


TEST_F(CalendarWidgetTest, CalendarWidgetSkipsTheDayFromItsButton) {
    engine::GameObject* canvas = engine::UiFactory::canvas("Canvas");
    CalendarWidget* calendar = DaySummaryLayout::createCalendar(*canvas);
    EXPECT_EQ(CalendarWidget::instance, calendar);
    EXPECT_EQ(calendar->daysLeftText->text(), std::to_string(Calendar::daysLeft()));
    EXPECT_EQ(calendar->yearText->text(), std::to_string(Calendar::electionPeriodYear(-1)));
    // No law vote yet: no badge.
    EXPECT_FALSE(calendar->LawBadgeText->gameObject().parent()->activeSelf());
    const int before = Calendar::daysLeft();
    canvas->findDescendant("passDayButton")->getComponent<engine::Button>()->click();
    EXPECT_EQ(Calendar::daysLeft(), before - 1);
    EXPECT_EQ(calendar->daysLeftText->text(), std::to_string(before - 1));
}

TEST_F(CalendarWidgetTest, SkippingToABoardDayKeepsTheDaysLinesForTheSummaryAfterTheBoard) {
    // One day before the first board day, so a single skip lands on it.
    Calendar::setDaysLeft(commonParams()["boardDays"][0].i() + 1);
    loadScene("Map");
    engine::GameObject* canvas = engine::UiFactory::canvas("Canvas");
    DaySummaryLayout::createCalendar(*canvas);
    Calendar::addToSummary("held a rally");
    canvas->findDescendant("passDayButton")->getComponent<engine::Button>()->click();
    // The scene is checked only after two frames, which give the change started by the click time
    // to happen.
    engine::FrameLoop::runFrames(2);
    ASSERT_EQ(engine::SceneManager::activeSceneName(), "Board");
    EXPECT_TRUE(Calendar::showSummaryFlag());

    // Back on a hub, the summary holds what happened on the day of the board.
    const std::vector<std::string> lines = DaySummaryDialog::takeLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "held a rally");
    // The line tells of the day just ended, so it is one more than what is left now: a skip from b
    // + 1 to b reports b + 1.
    EXPECT_EQ(lines.back(), Lang::text("DAY_SUMMARY_DAYS_LEFT", {Calendar::daysLeft() + 1}));
}

}  // namespace
}  // namespace vorn::test
