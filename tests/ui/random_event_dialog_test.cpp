/*
 * Opens the flood event's dialog and follows two choices through it: one the player cannot pay for
 * and one that costs nothing. The game stays paused from opening until a choice is accepted. An
 * accepted choice closes the dialog, calls the callback once and sets the clock running again.
 */
#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "tests/state/wallet/wallet_fixture.h"
#include "ui/random_event_dialog.h"

namespace vorn::test {
namespace {

class RandomEventDialogTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        engine::UiSystem::install();
        engine::Time::setTimeScale(1.0f);
        engine::UiFactory::canvas("Canvas");
    }
    void TearDown() override {
        // A failed assertion can leave the test with the dialog still open and the clock stopped,
        // so the scale is put back here as well.
        engine::Time::setTimeScale(1.0f);
        WalletTest::TearDown();
    }
    static JsonNode event(const char* action) { return RandomEvents::json()["events"].FindAtList("action", action); }
};

TEST_F(RandomEventDialogTest, HelpWithoutMoneyKeepsItOpenAndTheGameIsPausedUntilItCloses) {
    const JsonNode flood = event("flood");
    int answers = 0;
    JsonNode result;
    RandomEventDialog* dialog = RandomEventDialog::show(flood, [&](JsonNode r) {
        ++answers;
        result = r;
    });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    ASSERT_EQ(dialog->contents->children().size(), static_cast<size_t>(flood["selections"].count()));
    // The last selection is the free one and the second costs gold. The test depends on this order
    // in the event's content.
    auto* ignore = dialog->contents->children().back()->getComponent<RandomEventDialogItem>();
    EXPECT_FALSE(ignore->priceArea->activeSelf()) << "a choice without price hides its price";
    engine::UiSystem::layoutNow();
    EXPECT_NEAR(engine::UiFactory::rect(ignore->titleText->gameObject()).screenRect().center().x,
                engine::UiFactory::rect(ignore->gameObject()).screenRect().center().x, 1.0f)
        << "and its text takes the middle of the line";
    auto* goldHelp = dialog->contents->children()[1]->getComponent<RandomEventDialogItem>();
    EXPECT_TRUE(goldHelp->goldIcon->activeSelf());
    EXPECT_FALSE(goldHelp->budgetIcon->activeSelf());
    // The city is read back from the dialog, so the expected text fits whichever one was selected.
    EXPECT_EQ(dialog->titleText->text(), Lang::text("FLOOD_MESSAGE", {dialog->selectedCity}) + "\n" +
                                             Lang::text("FLOOD_MESSAGE_DETAIL"));

    // With no gold the second choice must be refused: a message is raised, the dialog stays open
    // and the callback is not called.
    Stocks::setGold(0);
    goldHelp->onClick();
    engine::FrameLoop::runFrames(40);
    EXPECT_FALSE(dialog->isClosing());
    EXPECT_EQ(keys(), std::vector<std::string>{"NOT_ENOUGH_GOLD"});
    EXPECT_EQ(answers, 0);

    ignore->onClick();
    engine::FrameLoop::runFrames(40);
    EXPECT_EQ(answers, 1);
    // The free choice answers with an empty object, which is different from a missing node: the
    // caller can tell that an answer was given.
    EXPECT_TRUE(result.isObject());
    EXPECT_EQ(result.count(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(engine::GameObject::findObjectsOfType<RandomEventDialog>().empty());
}

}  // namespace
}  // namespace vorn::test
