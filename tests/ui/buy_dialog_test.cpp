/*
 * Opens buy dialogs through ask and records each answer in a vector, so that a missing or doubled
 * answer shows as well as a wrong one. A release on OK answers true; a release elsewhere, the
 * blocker's click action and a newer dialog all answer false. The blocker is shared: an open
 * dialog attaches its action to it, and answering detaches it.
 */
#include <gtest/gtest.h>

#include "ui/buy_dialog.h"
#include "dialog_fixture.h"

using namespace engine;
using vorn::BuyDialog;
using vorn::BuyDialogBlocker;

namespace {

class BuyDialogTest : public ui_test::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        blocker = BuyDialogBlocker::create(*canvas);
        frames(1);
    }
    BuyDialog* open(std::vector<bool>& answers, bool modal = false) {
        // The vector is captured by reference, so it must outlive every answer the dialog can
        // still give.
        return BuyDialog::ask(modal, "BUY_ITEM", [this] { ++previews; }, [&answers](bool r) { answers.push_back(r); });
    }
    BuyDialogBlocker* blocker = nullptr;
    int previews = 0;
};

TEST_F(BuyDialogTest, FirstReleaseIsIgnoredAndTheNextOneOutsideOkDeclines) {
    std::vector<bool> answers;
    // Without a blocker only the release rule can decline.
    blocker->gameObject().destroy();
    frames(1);
    // An item whose click (on the release) opens the dialog.
    GameObject* item = UiFactory::button(*canvas, "item", "label", "x", Color::grey(), Color::white());
    UiFactory::rect(*item).place({0, 0}, {200, 200}, {1700, 900});
    Handle<GameObject> dialog;
    // The tap's release both clicks the item and reaches the new dialog, which must not take it as
    // an answer.
    item->getComponent<Button>()->addListener([&] { dialog = &open(answers)->gameObject(); });
    tap({1700, 900});
    ASSERT_TRUE(dialog);
    EXPECT_EQ(previews, 1) << "the preview starts inside ask";
    EXPECT_TRUE(answers.empty());
    // The opening release has been counted, not answered; the next one decides.
    EXPECT_EQ(dialog.get()->getComponent<BuyDialog>()->counter, 1);
    frames(30);
    EXPECT_TRUE(answers.empty());
    EXPECT_FALSE(Time::timeScale() == 0.0f) << "a buy dialog does not pause";

    // This point is away from the item as well as from OK, so the release can't open a second
    // dialog.
    script->press(next(), {300, 300}).release(next() + 1, {300, 300});
    frames(2);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_TRUE(dialog) << "the answer comes before the fade";
    seconds(0.4f);
    EXPECT_FALSE(dialog);
}

TEST_F(BuyDialogTest, ReleaseOnOkConfirms) {
    std::vector<bool> answers;
    BuyDialog* d = open(answers);
    frames(30);
    tapObject(*d->gameObject().findDescendant("okButton"));
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(BuyDialogTest, BlockerTapAndOtherItemsCancelAndTheBlockerIsReleased) {
    std::vector<bool> answers;
    open(answers);
    EXPECT_TRUE(blocker->selfImage->enabled());
    frames(30);
    tap({100, 100});  // the screen behind: the blocker takes it
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_FALSE(blocker->selfImage->enabled());
    EXPECT_FALSE(blocker->clickAction);

    open(answers);
    // Runs the attached action directly, without a tap. The action is detached as it runs, so the
    // second call below adds no answer.
    BuyDialogBlocker::executeClickAction();
    EXPECT_EQ(answers, (std::vector<bool>{false, false}));
    BuyDialogBlocker::executeClickAction();  // nothing attached any more
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(BuyDialogTest, NewerDialogDeclinesTheOpenOne) {
    std::vector<bool> first, second;
    open(first);
    BuyDialog* newer = open(second);
    // No frame has run since the second ask, so the older dialog was declined inside it.
    EXPECT_EQ(first, std::vector<bool>{false});
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(BuyDialog::lastBuyDialog.get(), newer);
}

TEST_F(BuyDialogTest, ModalBackdropOnlyWhenAsked) {
    std::vector<bool> answers;
    EXPECT_FALSE(open(answers, false)->selfImage->enabled());
    EXPECT_TRUE(open(answers, true)->selfImage->enabled());
}

}  // namespace
