#include <gtest/gtest.h>

#include "state/game_messages.h"
#include "ui/game_messages_presenter.h"
#include "ui/message_dialog.h"
#include "dialog_fixture.h"

using namespace engine;

namespace {

class GameMessagesPresenterTest : public ui_test::DialogTest {
protected:
    void TearDown() override {
        vorn::GameMessages::setPresenter({});
        DialogTest::TearDown();
    }
};

TEST_F(GameMessagesPresenterTest, RulesMessagesAndQuestionsBecomeMessageDialogs) {
    vorn::GameMessagesPresenter::install();
    vorn::GameMessages::show("DAY_SUMMARY_DAYS_LEFT", {"12"}, "EXTRA_TAX");
    auto* message = canvas->getComponentInChildren<vorn::MessageDialog>();
    ASSERT_NE(message, nullptr);
    EXPECT_TRUE(message->titleText->gameObject().activeSelf());
    EXPECT_FALSE(message->cancelButton->activeSelf());

    std::vector<bool> answers;
    vorn::GameMessages::ask("PASS_DAY_MESSAGE", [&](bool yes) { answers.push_back(yes); });
    EXPECT_TRUE(answers.empty()) << "the question waits for the player";
    auto dialogs = canvas->getComponentsInChildren<vorn::MessageDialog>();
    ASSERT_EQ(dialogs.size(), 2u);
    frames(30);
    tapObject(*dialogs[1]->gameObject().findDescendant("cancelButton"));
    seconds(0.4f);
    EXPECT_EQ(answers, std::vector<bool>{false});
}

}  // namespace
