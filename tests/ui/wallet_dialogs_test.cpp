/*
 * Drives the finance dialog, the store and the money counter against the real wallet state and
 * checks both the widgets and the stored amounts. Tests write through Stocks, CurrentGame or
 * Permanent, call the click handlers directly, and run frames where a dialog needs time to close
 * or an object to go. Expected sums are read from the game's own parameters and contents, so they
 * follow changes in that data. Links that would open outside are caught by a hook and collected in
 * a list.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/platform/app_services.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "state/lang.h"
#include "tests/state/wallet/wallet_fixture.h"
#include "ui/finance_dialog.h"
#include "ui/message_dialog.h"
#include "ui/money_counter.h"
#include "ui/store_dialog.h"
#include "ui/theme.h"
#include "ui/wallet_layout.h"

namespace vorn::test {
namespace {

class WalletDialogsTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        engine::UiSystem::install();
        engine::Time::setTimeScale(1.0f);
        engine::UiFactory::canvas("Canvas");
        // Offer pictures come from a loopback address where nothing listens.
        for (JsonNode offer : ContentsData::json()["store"]["offers"]) offer["image"] = "http://127.0.0.1:1/offer.png";
        engine::AppServices::current().setOpenUrlHook([this](const std::string& address) { opened.push_back(address); });
    }
    void TearDown() override {
        // The hook captures this fixture, so it has to be removed before the fixture is gone.
        engine::AppServices::current().setOpenUrlHook(nullptr);
        WalletTest::TearDown();
    }
    static void frames(int n) { engine::FrameLoop::runFrames(n); }
    // Items come in the order of the content's children, which the offer test matches with the
    // order of the offers in the JSON.
    static std::vector<StoreDialogOfferItem*> offers(StoreDialog& store) {
        std::vector<StoreDialogOfferItem*> items;
        for (engine::GameObject* child : store.itemContents->children()) items.push_back(child->getComponent<StoreDialogOfferItem>());
        return items;
    }

    std::vector<std::string> opened;
};

TEST_F(WalletDialogsTest, FinanceShowsANegativeBudgetPlainAndTheTabsShowTheirBlocks) {
    Stocks::setBudget(-40);
    FinanceDialog* dialog = FinanceDialog::show();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->budgetText->text(), "-40");
    // Entry 3 of usedColors marks a negative budget and entry 2, checked at the end, a positive
    // one.
    EXPECT_EQ(dialog->budgetText->color(), dialog->usedColors[3]);
    struct Tab {
        int index;
        bool summary, inSummary, outSummary, inDetail, outDetail;
    };
    // Tab 1 shows the "in" blocks, tab 2 the "out" blocks, and tab 0 the summary with both halves
    // and no details. Tab 0 comes last so that blocks hidden by the earlier tabs have to come
    // back.
    for (const Tab& tab : {Tab{1, false, true, false, true, false}, Tab{2, false, false, true, false, true},
                           Tab{0, true, true, true, false, false}}) {
        SCOPED_TRACE(tab.index);
        dialog->onTabClick(tab.index);
        EXPECT_EQ(dialog->summaryObject->activeSelf(), tab.summary);
        EXPECT_EQ(dialog->inSummaryObject->activeSelf(), tab.inSummary);
        EXPECT_EQ(dialog->outSummaryObject->activeSelf(), tab.outSummary);
        EXPECT_EQ(dialog->inDetailObject->activeSelf(), tab.inDetail);
        EXPECT_EQ(dialog->outDetailObject->activeSelf(), tab.outDetail);
        EXPECT_EQ(dialog->tabImages[tab.index]->color(), dialog->usedColors[0]);
    }
    Stocks::setBudget(25);
    dialog->showBudget();
    // A positive amount carries its sign, so 25 reads "+25".
    EXPECT_EQ(dialog->budgetText->text(), "+25");
    EXPECT_EQ(dialog->budgetText->color(), dialog->usedColors[2]);
}

TEST_F(WalletDialogsTest, ExtraTaxIsRefusedOutsideGovernmentAndRaisedAfterOk) {
    FinanceDialog* dialog = FinanceDialog::show();
    ASSERT_NE(dialog, nullptr);
    // Finds the message that is still open. A closing one can remain in the scene while its
    // animation runs, and must not be taken for the next message.
    auto openMessage = [] {
        auto dialogs = engine::GameObject::findObjectsOfType<MessageDialog>();
        for (MessageDialog* d : dialogs) {
            if (!d->isClosing()) return d;
        }
        return static_cast<MessageDialog*>(nullptr);
    };
    dialog->onExtraTaxClick();
    ASSERT_NE(openMessage(), nullptr);
    EXPECT_EQ(openMessage()->messageText->text(), Lang::text("MUST_BE_RULER"));
    openMessage()->oOkClick();
    // Gives the answered message time to close before the next one is asked for.
    frames(40);

    CurrentGame::setIAmTheRuler(true);
    // Taken after the refusal and just before the tax, so the sum below measures this one raise.
    const int budget = Stocks::budget();
    dialog->onExtraTaxClick();
    ASSERT_NE(openMessage(), nullptr);
    EXPECT_EQ(openMessage()->messageText->text(), Lang::text("EXTRA_TAX_MESSAGE"));
    EXPECT_EQ(openMessage()->titleText->text(), Lang::text("EXTRA_TAX"));
    openMessage()->oOkClick();
    frames(40);
    EXPECT_EQ(Stocks::budget(), budget + commonParams()["extraTax"].i());
    EXPECT_EQ(dialog->budgetText->text(), signedAmount(Stocks::budget()));

    // A second raise without a day passing in between gets the limit message instead of the
    // question.
    dialog->onExtraTaxClick();
    ASSERT_NE(openMessage(), nullptr);
    EXPECT_EQ(openMessage()->messageText->text(), Lang::text("EXTRA_TAXDAY_LIMIT_MESSAGE"));
}

TEST_F(WalletDialogsTest, ConversionPlusStopsAtTheGoldHeldAndConvertingPaysBudget) {
    Stocks::setGold(0);
    StoreDialog* store = StoreDialog::show(StoreDialog::kConvertTab, false);
    ASSERT_NE(store, nullptr);
    // With no gold held, plus has nowhere to go and the amount stays at 0.
    store->onIncConvertButtonClick();
    EXPECT_EQ(store->convertGoldText->text(), "0");
    EXPECT_FALSE(store->convertButton->interactable) << "with 0 gold the convert button stays unusable";

    Stocks::setGold(3);
    // Five presses against 3 gold: the amount climbs 1, 2, 3 and the last two presses change
    // nothing.
    for (int i = 0; i < 5; ++i) store->onIncConvertButtonClick();
    EXPECT_EQ(store->convertGoldText->text(), "3");
    const int perGold = commonParams()["budgetForGold"].i();
    EXPECT_EQ(store->convertedBudgetText->text(), std::to_string(3 * perGold));
    EXPECT_TRUE(store->convertButton->interactable);
    // Minus takes one step back from the limit, from 3 to 2.
    store->onDecConvertButtonClick();
    EXPECT_EQ(store->convertGoldText->text(), "2");
}

TEST_F(WalletDialogsTest, AnOfferIsGrantedOnceWhenTheApplicationReturns) {
    // Marks one offer as taken before the store is built, so its line has to come up as done.
    Permanent::addOffer("gift_rate", false);
    const int gold = Stocks::gold();
    StoreDialog* store = StoreDialog::show(StoreDialog::kOffersTab, true);
    ASSERT_NE(store, nullptr);
    frames(3);
    const std::vector<StoreDialogOfferItem*> items = offers(*store);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_TRUE(items[0]->giftArea->activeSelf());
    EXPECT_FALSE(items[1]->giftArea->activeSelf()) << "a taken offer shows as done";
    EXPECT_TRUE(items[1]->doneArea->activeSelf());
    EXPECT_EQ(items[0]->offerImage->sprite, Theme::roundedRect()) << "a failed picture download leaves the template's picture";

    items[1]->onClick();
    // A taken offer still opens its address, but it is not remembered as waiting for a reward.
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_FALSE(store->senderOfferItem.get()) << "a taken offer is never pending";

    items[0]->onClick();
    EXPECT_EQ(opened.back(), ContentsData::json()["store"]["offers"][0]["androidOfferLink"].str());
    // Pause on and then off plays the user leaving for the link and coming back. The return is
    // what brings up the message for the pending offer.
    engine::AppServices::current().notifyPause(true);
    engine::AppServices::current().notifyPause(false);
    auto message = engine::GameObject::findObjectsOfType<MessageDialog>();
    ASSERT_EQ(message.size(), 1u);
    message[0]->oOkClick();
    engine::FrameLoop::runFrames(40);
    // The stock rises by the amount the contents give for this offer, compared with the gold noted
    // before the store opened.
    EXPECT_EQ(Stocks::gold(), gold + ContentsData::json()["store"]["offers"][0]["amount"].i());
    EXPECT_TRUE(Permanent::hasOffer("gift_follow"));
    EXPECT_TRUE(items[0]->doneArea->activeSelf());

    // A second return without a new click must not bring the reward again.
    engine::AppServices::current().notifyPause(false);
    EXPECT_TRUE(engine::GameObject::findObjectsOfType<MessageDialog>().empty()) << "nothing is pending any more";
    // The offer is now taken, so clicking it and returning once more leaves the gold at a single
    // reward.
    items[0]->onClick();
    engine::AppServices::current().notifyPause(false);
    EXPECT_TRUE(engine::GameObject::findObjectsOfType<MessageDialog>().empty());
    EXPECT_EQ(Stocks::gold(), gold + ContentsData::json()["store"]["offers"][0]["amount"].i());
}

// Offline the offers' pictures do not come: the lines keep a plain tile, not a white square,
// and a note under them says the connection is missing.
TEST_F(WalletDialogsTest, OfflineTheOffersKeepTheirTilesAndTheStoreSaysSo) {
    StoreDialog* store = StoreDialog::show(StoreDialog::kOffersTab, false);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->offlineNote->gameObject().activeSelf()) << "not before a download failed";
    // The download fails in real time, not in simulated time, so each pass runs one frame and
    // sleeps a millisecond. The loop ends as soon as the note appears and gives up after 3000
    // passes, about three seconds or more.
    for (int i = 0; i < 3000 && !store->offlineNote->gameObject().activeSelf(); ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(store->offlineNote->gameObject().activeInHierarchy());
    EXPECT_EQ(store->offlineNote->text(), Lang::text("STORE_OFFLINE"));
    for (StoreDialogOfferItem* item : offers(*store)) {
        EXPECT_EQ(item->offerImage->sprite, Theme::roundedRect());
        // A white tint on the plain tile would show as the white square this test rules out.
        EXPECT_NE(item->offerImage->color(), engine::Color::white());
    }
}

TEST_F(WalletDialogsTest, TheCounterFollowsEveryWriteAndOpensTheStoreForWhatTheScreenHas) {
    Stocks::setBudget(120);
    MoneyCounter* counter = WalletLayout::counter(*engine::GameObject::find("Canvas"), true, false);
    ASSERT_EQ(MoneyCounter::instance, counter);
    EXPECT_EQ(counter->goldText->text(), std::to_string(Stocks::gold()));
    EXPECT_FALSE(counter->budgetArea->activeSelf()) << "a screen without a running game shows only gold";
    Stocks::setGold(7);
    Stocks::setBudget(-3);
    // No frame runs after the writes, so the counter has to be updated by the write itself. The
    // budget text follows too, although its area is hidden.
    EXPECT_EQ(counter->goldText->text(), "7");
    EXPECT_EQ(counter->budgetText->text(), "-3");

    bool onlyGold = false;
    // Takes the place of the real store and only records whether it was asked for gold alone, as
    // fits a counter without a budget.
    Stocks::setStoreOpener([&](int, bool gold) { onlyGold = gold; });
    counter->onClick();
    EXPECT_TRUE(onlyGold);
    counter->gameObject().destroy();
    // The destroyed counter needs a frame to go, after which the shared instance pointer must be
    // cleared.
    engine::FrameLoop::runFrames(1);
    EXPECT_EQ(MoneyCounter::instance, nullptr);
}

// Where a screen hides the gold (the town square), the budget stands in the corner, not in a
// gap the width of the gold.
TEST_F(WalletDialogsTest, ABudgetShownAloneTakesTheCounterCorner) {
    for (const bool gold : {true, false}) {
        SCOPED_TRACE(gold);
        engine::GameObject* canvas = engine::GameObject::find("Canvas");
        MoneyCounter* counter = WalletLayout::counter(*canvas, gold, true);
        // Screen positions are valid only after a layout, and the counter was built just now.
        engine::UiSystem::layoutNow();
        const float counterLeft = engine::UiFactory::rect(counter->gameObject()).screenRect().x;
        const float budgetLeft = engine::UiFactory::rect(*counter->budgetArea).screenRect().x;
        // With the gold shown, the budget has to start to the right of the gold's right edge.
        if (gold) {
            EXPECT_GT(budgetLeft, engine::UiFactory::rect(*counter->goldArea).screenRect().xMax()) << "beside the gold";
        } else {
            EXPECT_NEAR(budgetLeft, counterLeft, 1.0f);
        }
        // Removes this counter so that the second pass measures one standing alone on the canvas.
        counter->gameObject().destroy();
        engine::FrameLoop::runFrames(1);
    }
}

TEST_F(WalletDialogsTest, TheCounterShowsTheBudgetThePassedDayLeft) {
    MoneyCounter* counter = WalletLayout::counter(*engine::GameObject::find("Canvas"), true, true);
    // Starting from 0 makes the day's change visible. The ASSERT below makes sure there was one;
    // otherwise a counter that never updated could still pass.
    Stocks::setBudget(0);
    CurrentGame::nextDay();
    ASSERT_NE(Stocks::budget(), 0);
    EXPECT_EQ(counter->budgetText->text(), std::to_string(Stocks::budget()));
}

}  // namespace
}  // namespace vorn::test
