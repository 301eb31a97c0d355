/*
 * Checks the wallet: starting balances, price checks, spending, the questions asked when money is
 * short, and the analytics events and saves that gold writes cause. Questions and store openings
 * arrive in the lists of WalletTest, and events in the in-memory sink added here. Balances live in
 * class-wide game and profile state, so each case sets the ones it depends on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/secured_player_prefs.h"
#include "core/analytics_utils.h"
#include "services/analytics/analytics_service.h"
#include "services/analytics/event_sink.h"
#include "tests/state/wallet/wallet_fixture.h"

namespace vorn::test {
namespace {

class StocksTest : public WalletTest {
protected:
    // The base set-up resets class-wide state, so it has to run before the sink and the analytics
    // object are put in place.
    void SetUp() override {
        WalletTest::SetUp();
        services::AnalyticsService::addSink(sink);
        AnalyticsUtils::isReady = true;
        AnalyticsUtils::setCurrent(&analytics);
    }
    // Undoes SetUp in reverse. The current analytics pointer refers to a member of this fixture
    // and must be cleared before that member is destroyed.
    void TearDown() override {
        AnalyticsUtils::setCurrent(nullptr);
        AnalyticsUtils::isReady = false;
        services::AnalyticsService::removeSink(sink);
        WalletTest::TearDown();
    }
    // The profile text as it was last saved, which can differ from the live document in
    // Permanent::json().
    static std::string storedProfile() { return SecuredPlayerPrefs::GetString("Permanent"); }

    std::shared_ptr<services::MemoryEventSink> sink = std::make_shared<services::MemoryEventSink>();
    AnalyticsUtils analytics;
};

TEST_F(StocksTest, FreshProfileAndGameStartWithTheContentValuesStoredAsText) {
    // With the field gone, the next read has to fall back on the content's start value. That read
    // also puts the field back, as text, which the isString check relies on.
    Permanent::json().remove("gold");
    EXPECT_EQ(Stocks::gold(), commonParams()["startGold"].i());
    EXPECT_EQ(Stocks::budget(), commonParams()["startBudget"].i());
    EXPECT_TRUE(Permanent::json()["gold"].isString());
    EXPECT_TRUE(CurrentGame::json()["budget"].isString());
}

TEST_F(StocksTest, HasEnoughAtThePriceAndAskingBelowIt) {
    struct Case {
        const char* currency;
        // 0 means exactly the price, which is enough. With the price of 30, -1 leaves 29, the
        // nearest balance that must be refused.
        int balanceMinusPrice;
        bool enough;
        const char* question;
    };
    const Case cases[] = {{"budget", 0, true, nullptr},
                          {"budget", -1, false, "NOT_ENOUGH_BUDGET"},
                          {"gold", 0, true, nullptr},
                          {"gold", -1, false, "NOT_ENOUGH_GOLD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.currency) + " " + std::to_string(c.balanceMinusPrice));
        messages.clear();
        const int price = 30;
        if (std::string(c.currency) == "gold") {
            Stocks::setGold(price + c.balanceMinusPrice);
        } else {
            Stocks::setBudget(price + c.balanceMinusPrice);
        }
        const JsonNode node = priced(price, c.currency);
        EXPECT_EQ(Stocks::hasEnough(node), c.enough);
        if (c.question) {
            // Checked before spendPrice runs, so the one recorded question comes from hasEnough
            // alone.
            ASSERT_EQ(keys(), std::vector<std::string>{c.question});
            EXPECT_FALSE(Stocks::spendPrice(node));
        } else {
            EXPECT_TRUE(messages.empty());
            EXPECT_TRUE(Stocks::spendPrice(node));
            // The balance equalled the price, so a purchase that takes the full price once leaves
            // 0.
            EXPECT_EQ(std::string(c.currency) == "gold" ? Stocks::gold() : Stocks::budget(), 0);
        }
    }
}

TEST_F(StocksTest, OkOnNotEnoughOpensTheStoreAndANodeWithoutPriceIsNotBuyable) {
    answer = true;
    Stocks::setBudget(5);
    // Accepting the question opens the store but does not turn this call into a success.
    EXPECT_FALSE(Stocks::hasEnough(priced(10, "budget")));
    EXPECT_EQ(storeTabs, std::vector<int>{0});

    messages.clear();
    // A budget of 5 would cover the price of 1, so the refusal comes from the missing currency. It
    // is silent: no question is asked and nothing is spent.
    JsonNode noCurrency = JsonNode::object();
    noCurrency.add("price", 1);
    EXPECT_FALSE(Stocks::hasEnough(noCurrency));
    EXPECT_FALSE(Stocks::spendPrice(noCurrency));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Stocks::budget(), 5);
}

TEST_F(StocksTest, GoldWritesReportTheSignedChangeAndAlwaysSave) {
    Stocks::setGold(50);
    // Drops the event of the write to 50, which only sets the starting point.
    sink->clear();
    // 50 to 42 is a spend of -8, 42 to 47 an earning of 5, and the repeated 47 reports nothing.
    // The amount keeps its sign even in the spend event.
    Stocks::setGold(42);
    Stocks::setGold(47);
    Stocks::setGold(47);
    ASSERT_EQ(sink->names(), (std::vector<std::string>{"gold_spend", "gold_earn"}));
    EXPECT_EQ(std::get<int>(*sink->events()[0].param("amount")), -8);
    EXPECT_EQ(std::get<int>(*sink->events()[1].param("amount")), 5);
    EXPECT_NE(storedProfile().find("\"gold\":\"47\""), std::string::npos) << storedProfile();

    // Changes the live document without going through setGold, so the call that follows sees an
    // unchanged balance and has to save it all the same.
    Permanent::json()["gold"] = std::string("9");
    Stocks::setGold(9);
    EXPECT_NE(storedProfile().find("\"gold\":\"9\""), std::string::npos) << "an unchanged value is saved too";
}

TEST_F(StocksTest, CheckBudgetPaysOnlyWhenCoveredAndTheContinuationSpendsNothing) {
    Stocks::setBudget(20);
    int ran = 0;
    // With a continuation the cover is checked and the function runs, but the 20 stay. Paying is
    // then up to the function.
    Stocks::checkBudget(20, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(Stocks::budget(), 20);
    // Without one the call pays by itself: 20 - 15 = 5. The next request for 6 is refused and
    // takes nothing.
    Stocks::checkBudget(15);
    EXPECT_EQ(Stocks::budget(), 5);
    Stocks::checkBudget(6);
    EXPECT_EQ(Stocks::budget(), 5);
    // One more gold than is held, so the continuation must not run and the counter stays at 1.
    Stocks::checkGold(Stocks::gold() + 1, [&] { ++ran; });
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(keys(), (std::vector<std::string>{"NOT_ENOUGH_BUDGET", "NOT_ENOUGH_GOLD"}));
}

TEST_F(StocksTest, EveryBuildingAndBuildingActionOfTheMapIsBuyableAtItsPrice) {
    // A free one carries "price": 0; without a price the wallet would refuse it.
    const JsonNode map = ContentsData::jsonMap();
    std::vector<JsonNode> nodes;
    for (const JsonNode& entry : map["cityItemsDialog"]) nodes.push_back(entry);
    for (const JsonNode& building : map["cityItemsActions"]) {
        for (const JsonNode& action : building["actions"]) nodes.push_back(action);
    }
    // Guards against a content change that leaves the loops with little or nothing to check.
    ASSERT_GT(nodes.size(), 10u);
    int free = 0;
    for (const JsonNode& node : nodes) {
        SCOPED_TRACE(node.dump());
        const int price = node["price"].i();
        if (price == 0) ++free;
        // Exactly the price, set anew for each node, so no money left from another purchase can
        // help.
        Stocks::setBudget(price);
        EXPECT_TRUE(Stocks::hasEnough(node));
        EXPECT_TRUE(Stocks::spendPrice(node));
        EXPECT_EQ(Stocks::budget(), 0);
    }
    EXPECT_GT(free, 0);
    EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace vorn::test
