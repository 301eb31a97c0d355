/*
 * Drives message dialogs through real taps and frames and checks three things together: the
 * answer, the time scale and the object's lifetime. A dialog stops the clock when it opens, and
 * after a button is tapped it plays a closing animation before it answers, restores the clock and
 * disappears. Tests therefore let frames pass after opening and 0.4 seconds after a tap before
 * looking at the result. The last tests cover the layout of title, picture and message.
 */
#include <gtest/gtest.h>

#include "ui/message_dialog.h"
#include "dialog_fixture.h"

using namespace engine;
using vorn::MessageDialog;

namespace {

class MessageDialogTest : public ui_test::DialogTest {
protected:
    GameObject* ok(MessageDialog* d) { return d->gameObject().findDescendant("okButton"); }
    GameObject* cancel(MessageDialog* d) { return d->gameObject().findDescendant("cancelButton"); }
};

TEST_F(MessageDialogTest, AskPausesAndRestoresTheTimeScaleAndAnswersOnceAfterTheAnimation) {
    struct Case {
        float before, after;
        bool pressOk;
    };
    // The scale after closing is not always the one before: 1 stays 1 and a paused 0 stays 0, but
    // 0.5 comes back as 1.
    for (const Case c : {Case{1.0f, 1.0f, true}, Case{0.0f, 0.0f, false}, Case{0.5f, 1.0f, true}}) {
        SCOPED_TRACE(c.before);
        Time::setTimeScale(c.before);
        std::vector<bool> answers;
        MessageDialog* d = MessageDialog::ask("PASS_DAY_MESSAGE", [&](bool r) { answers.push_back(r); });
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(Time::timeScale(), 0.0f);
        EXPECT_EQ(d->gameObject().name(), "MessageDialog");
        frames(30);
        // Taken while the dialog still exists, since d may not be used once it has closed. The
        // handle turning false is the proof that the object is gone.
        Handle<GameObject> dialog(&d->gameObject());
        tapObject(*(c.pressOk ? ok(d) : cancel(d)));
        tapObject(*(c.pressOk ? cancel(d) : ok(d)));  // during the closing animation: ignored
        EXPECT_TRUE(answers.empty()) << "the answer waits for the closing animation";
        EXPECT_EQ(Time::timeScale(), 0.0f);
        // The clock is still at 0 here, so the closing animation has to advance without scaled
        // time; otherwise the answer would never come.
        seconds(0.4f);
        EXPECT_EQ(answers, std::vector<bool>{c.pressOk});
        EXPECT_EQ(Time::timeScale(), c.after);
        EXPECT_FALSE(dialog);
    }
}

TEST_F(MessageDialogTest, StackedMessagesResumeOnlyWhenTheFirstCloses) {
    int closed = 0;
    MessageDialog* first = MessageDialog::show("FIRST", [&] { ++closed; });
    MessageDialog* second = MessageDialog::show("SECOND", [&] { ++closed; });
    // Each dialog remembers the scale it found. The first saw 1 and stopped the clock, so the
    // second saw 0. Closing the second puts back 0, and only closing the first puts back 1.
    EXPECT_EQ(first->mTimeScale, 1.0f);
    EXPECT_EQ(second->mTimeScale, 0.0f);
    EXPECT_FALSE(second->cancelButton->activeSelf()) << "a message has no Cancel";
    frames(30);
    tapObject(*ok(second));
    seconds(0.4f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    tapObject(*ok(first));
    seconds(0.4f);
    EXPECT_EQ(closed, 2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MessageDialogTest, ButtonBehindTheModalDialogIgnoresTaps) {
    int clicks = 0;
    GameObject* behind = UiFactory::button(*canvas, "behind", "label", "x", Color::grey(), Color::white());
    // Placed at the same point that is tapped below, so a click would be counted if the dialog let
    // the tap through.
    UiFactory::rect(*behind).place({0, 0}, {200, 100}, {150, 100});
    behind->getComponent<Button>()->addListener([&] { ++clicks; });
    MessageDialog::ask("QUESTION");
    frames(30);
    tap({150, 100});
    EXPECT_EQ(clicks, 0);
}

TEST_F(MessageDialogTest, AskWithoutCallbackClosesQuietly) {
    // No callback is passed, so closing must cope with an empty one and still restore the clock.
    MessageDialog* d = MessageDialog::ask("QUESTION");
    EXPECT_TRUE(d->cancelButton->activeSelf());
    frames(30);
    tapObject(*cancel(d));
    seconds(0.4f);
    EXPECT_EQ(GameObject::find("Canvas/MessageDialog", true), nullptr);
    EXPECT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(MessageDialogTest, TitleAndPictureShowOnlyWhenSet) {
    MessageDialog* d = MessageDialog::show("MESSAGE_KEY", {vorn::FormatArg(3)});
    EXPECT_FALSE(d->titleText->gameObject().activeSelf());
    EXPECT_FALSE(d->titleImage->gameObject().activeSelf());
    EXPECT_EQ(d->messageText->text(), "MESSAGE_KEY") << "a key without a text shows itself";
    // Both setters return the dialog so that calls can be chained. Even a null picture switches
    // the image object on, which the layout test below relies on.
    EXPECT_EQ(d->setTitle("EXTRA_TAX")->setTitleImage(nullptr), d);
    EXPECT_TRUE(d->titleText->gameObject().activeSelf());
    EXPECT_EQ(d->titleText->text(), "EXTRA_TAX");
    EXPECT_TRUE(d->titleImage->gameObject().activeSelf());
}

// Without a title the message takes the band the title would use; with one it starts below it.
TEST_F(MessageDialogTest, MessageTakesTheTitlesRoomOnlyWhenThereIsNoTitle) {
    MessageDialog* d = MessageDialog::show("MESSAGE_KEY");
    frames(30);  // past the opening scale
    UiSystem::layoutNow();
    const Rect panel = d->insideBgr->screenRect();
    const Rect bare = UiFactory::rect(d->messageText->gameObject()).screenRect();
    // Rects have y as the lower edge and yMax as the upper one, so this is the gap between the
    // panel's top and the message's top.
    EXPECT_LT(panel.yMax() - bare.yMax(), 60.0f) << "no empty band above the message";
    d->setTitle("EXTRA_TAX");
    // No frame runs between the change and the measurement, so the layout is brought up to date by
    // hand.
    UiSystem::layoutNow();
    const Rect title = UiFactory::rect(d->titleText->gameObject()).screenRect();
    const Rect titled = UiFactory::rect(d->messageText->gameObject()).screenRect();
    EXPECT_LE(titled.yMax(), title.y) << "the message starts below its title";

    // With the party's picture over the top edge the title steps below it, the message after.
    d->setTitleImage(nullptr);
    UiSystem::layoutNow();
    const Rect picture = UiFactory::rect(d->titleImage->gameObject()).screenRect();
    const Rect lowered = UiFactory::rect(d->titleText->gameObject()).screenRect();
    EXPECT_LE(lowered.yMax(), picture.y) << "the title clears the picture";
    EXPECT_LE(UiFactory::rect(d->messageText->gameObject()).screenRect().yMax(), lowered.y);
}

}  // namespace
