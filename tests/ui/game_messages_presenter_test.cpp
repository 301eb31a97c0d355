/*
 * Checks that what the rules send through GameMessages reaches the player as dialogs once the
 * presenter is installed, and what happens when it is not. Messages and questions both become a
 * MessageDialog on the canvas, and the busy state becomes the ActivityIndicator. Three of the
 * tests install the presenter themselves; the last one counts on the fixture's reset leaving none
 * in place.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/sprite.h"
#include "state/current_game.h"
#include "state/game_messages.h"
#include "ui/activity_indicator.h"
#include "ui/game_messages_presenter.h"
#include "ui/message_dialog.h"
#include "dialog_fixture.h"

using namespace engine;

namespace {

class GameMessagesPresenterTest : public ui_test::DialogTest {
protected:
};

TEST_F(GameMessagesPresenterTest, RulesMessagesAndQuestionsBecomeMessageDialogs) {
    vorn::GameMessagesPresenter::install();
    vorn::GameMessages::show("DAY_SUMMARY_DAYS_LEFT", {"12"}, "EXTRA_TAX");
    auto* message = canvas->getComponentInChildren<vorn::MessageDialog>();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->titleText->gameObject().activeSelf());
    // A plain message has nothing to decline, so cancel is hidden; the question below uses the
    // same dialog with the button shown.
    EXPECT_FALSE(message->cancelButton->activeSelf());

    std::vector<bool> answers;
    vorn::GameMessages::ask("PASS_DAY_MESSAGE", [&](bool yes) { answers.push_back(yes); });
    EXPECT_TRUE(answers.empty()) << "the question waits for the player";
    auto dialogs = canvas->getComponentsInChildren<vorn::MessageDialog>();
    // The message is still open, so the question is the second dialog, at index 1.
    ASSERT_EQ(dialogs.size(), 2u);
    frames(30);
    tapObject(*dialogs[1]->gameObject().findDescendant("cancelButton"));
    // Covers the closing animation before the answer is checked.
    seconds(0.4f);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(GameMessagesPresenterTest, TheCallerChoosesThePartyLogoAsTitlePicture) {
    vorn::GameMessagesPresenter::install();
    vorn::CurrentGame::partyLogo = std::make_shared<engine::Sprite>();
    // The last argument asks for the party logo. The next message leaves it out and must get
    // another picture, although partyLogo is still set.
    vorn::GameMessages::show("LEADER_UNLOCKED_MESSAGE", {"Ada"}, "CONGRATS", true);
    vorn::GameMessages::show("CHECK_CONNECTIVITY", {});
    auto dialogs = canvas->getComponentsInChildren<vorn::MessageDialog>();
    ASSERT_EQ(dialogs.size(), 2u);
    ASSERT_TRUE(dialogs[0]->titleImage);
    EXPECT_TRUE(dialogs[0]->titleImage->gameObject().activeSelf());
    EXPECT_EQ(dialogs[0]->titleImage->sprite, vorn::CurrentGame::partyLogo);
    ASSERT_TRUE(dialogs[1]->titleImage);
    EXPECT_NE(dialogs[1]->titleImage->sprite, vorn::CurrentGame::partyLogo);
    // The logo is static, so it is dropped here to keep it from later tests.
    vorn::CurrentGame::partyLogo.reset();
}

TEST_F(GameMessagesPresenterTest, AMessageRunsItsCloseActionOnceOnOkAndBusyShowsTheIndicator) {
    vorn::GameMessagesPresenter::install();
    int closed = 0;
    vorn::GameMessages::show("CHECK_CONNECTIVITY", {}, {}, false, [&] { ++closed; });
    auto* message = canvas->getComponentInChildren<vorn::MessageDialog>();
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(closed, 0) << "the action waits for OK";
    frames(30);
    tapObject(*message->gameObject().findDescendant("okButton"));
    seconds(0.4f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(canvas->getComponentInChildren<vorn::MessageDialog>(), nullptr);

    vorn::GameMessages::setBusy(true);
    EXPECT_TRUE(vorn::ActivityIndicator::mInstance);
    vorn::GameMessages::setBusy(false);
    // The indicator is checked one frame after busy ends, as its removal need not be complete when
    // setBusy returns.
    frames(1);
    EXPECT_FALSE(vorn::ActivityIndicator::mInstance);
}

TEST_F(GameMessagesPresenterTest, WithoutPresenterAMessageIsLoggedAndItsCloseActionSkipped) {
    // A retry offered on close would otherwise run again at once, for ever, with no player to stop it.
    int closed = 0;
    vorn::GameMessages::show("CHECK_CONNECTIVITY", {}, {}, false, [&] { ++closed; });
    vorn::GameMessages::setBusy(true);
    // Starts as false, so a true value below proves that the callback ran, and that it ran inside
    // ask, as no frame is run in this test.
    bool answer = false;
    vorn::GameMessages::ask("PASS_DAY_MESSAGE", [&](bool yes) { answer = yes; });
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(answer) << "a question without dialogs is answered OK";
    EXPECT_EQ(canvas->getComponentInChildren<vorn::MessageDialog>(), nullptr);
    EXPECT_FALSE(vorn::ActivityIndicator::mInstance);
}

}  // namespace
