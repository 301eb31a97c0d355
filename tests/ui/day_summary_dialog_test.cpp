/*
 * Checks how the day's collected lines become the summary and how its dialog closes. takeLines
 * hands the lines over, adds the days-left line and clears what was stored, so a second call
 * starts from an empty day. show builds the dialog under the Canvas, from a registered template
 * or, with none registered, from the built-in layout. Its callback runs after the closing
 * animation, not on the click.
 */
#include "ui/day_summary_dialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/ui_factory.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/ui/day_cycle_fixture.h"

namespace vorn::test {
namespace {

class DaySummaryDialogTest : public DayCycleTest {};

TEST_F(DaySummaryDialogTest, EmptyDaySummaryShowsTheEmptyLineAndTheDaysLeft) {
    const std::vector<std::string> lines = DaySummaryDialog::takeLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Lang::text("EMPTY_DAY_SUMMARY_TEXT", {}));
    EXPECT_EQ(lines[1], Lang::text("DAY_SUMMARY_DAYS_LEFT", {Calendar::daysLeft()}));
    EXPECT_FALSE(CurrentGame::json().HasField("daySummary"));

    Calendar::addToSummary("x");
    // The flag marks a summary shown after the day has passed: the count has already dropped by
    // one, so the line adds it back. Taking the lines clears the flag.
    Calendar::setShowSummaryFlag(true);
    const std::vector<std::string> afterDay = DaySummaryDialog::takeLines();
    ASSERT_EQ(afterDay.size(), 2u);
    EXPECT_EQ(afterDay[1], Lang::text("DAY_SUMMARY_DAYS_LEFT", {Calendar::daysLeft() + 1}));
    EXPECT_FALSE(Calendar::showSummaryFlag());
}


TEST_F(DaySummaryDialogTest, SummaryDialogListsTheLinesAndClosesAfterTheInterstitial) {
    engine::GameObject::create("Canvas");
    // The dialog looks for its parts in the template by these names, so they must match those it
    // uses.
    engine::Resources::addTemplate("Dialogs/DaySummaryDialog", [](engine::GameObject& root) {
        engine::GameObject* panel = engine::GameObject::create("insideBgr", &root);
        engine::GameObject* list = engine::GameObject::create("contents", panel);
        engine::GameObject::create("daySummaryItemTemplate", list)->addComponent<PlainText>();
    });
    Calendar::addToSummary("first");
    int closed = 0;
    DaySummaryDialog* dialog = DaySummaryDialog::show([&] { ++closed; });
    ASSERT_NE(dialog, nullptr);
    std::vector<std::string> shown;
    // Passing false leaves out inactive objects, so the hidden item template is not counted: what
    // remains is the one line and the days left.
    for (auto* text : dialog->contents->getComponentsInChildren<PlainText>(false)) shown.push_back(text->value);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], "- first");

    // Without advertising the interstitial request completes at once; the panel shrinks first.
    dialog->onCloseClick();
    EXPECT_EQ(closed, 0);
    engine::FrameLoop::runFrames(40);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(engine::GameObject::find("Canvas/DaySummaryDialog"), nullptr);
}


TEST_F(DaySummaryDialogTest, BuiltInSummaryDialogClosesThroughItsButton) {
    // Dropping the registered templates makes show fall back to the built-in layout.
    engine::Resources::clear();
    engine::GameObject* canvas = engine::UiFactory::canvas("Canvas");
    Calendar::addToSummary("first");
    CurrentGame::partyLogo = std::make_shared<engine::Sprite>();
    int closed = 0;
    DaySummaryDialog* dialog = DaySummaryDialog::show([&] { ++closed; });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->gameObject().parent(), canvas);
    EXPECT_EQ(dialog->logoImage->getComponent<engine::Image>()->sprite, CurrentGame::partyLogo);
    // partyLogo is static and would otherwise carry over into later tests.
    CurrentGame::partyLogo.reset();
    EXPECT_EQ(dialog->contents->childCount(), 3);  // the hidden template and two lines
    // Lets the opening animation reach full scale before the button is clicked.
    engine::FrameLoop::runFrames(30);
    EXPECT_FLOAT_EQ(dialog->insideBgr->transform().localScale().x, 1.0f);
    canvas->findDescendant("closeButton")->getComponent<engine::Button>()->click();
    engine::FrameLoop::runFrames(30);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(canvas->findDescendant("DaySummaryDialog"), nullptr);
}

}  // namespace
}  // namespace vorn::test
