/*
 * Tests the random events from the weighted pick to the effect of the player's answer. The fixture
 * replaces the dialog with a hook that notes the action of each event shown, so a test can count
 * draws without a screen. An event is drawn first, which fixes its city, party and amount, and the
 * same drawn values are then handed to choose together with the selected answer. The answer works
 * on the wallet the base fixture sets up.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/random.h"
#include "state/random_events.h"
#include "tests/state/wallet/wallet_fixture.h"

namespace vorn::test {
namespace {

class RandomEventsTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        RandomEvents::setShow([this](const JsonNode& event) { shown.push_back(event["action"].str()); });
    }
    void TearDown() override {
        // The hook captures this, so it is removed before the fixture goes away.
        RandomEvents::setShow(nullptr);
        WalletTest::TearDown();
    }
    // Builds an event list named by position: {0, 5} gives event0 with multiplier 0 and event1
    // with multiplier 5.
    static JsonNode weights(std::initializer_list<int> multipliers) {
        JsonNode events = JsonNode::array();
        int i = 0;
        for (int m : multipliers) {
            JsonNode event = JsonNode::object();
            event.add("oddsMultiplier", m);
            event.add("action", "event" + std::to_string(i++));
            events.add(event);
        }
        return events;
    }
    static JsonNode event(const char* action) { return RandomEvents::json()["events"].FindAtList("action", action); }

    std::vector<std::string> shown;
};

TEST_F(RandomEventsTest, EveryDrawnValueTakesTheFirstEventWhoseRunningSumReachesIt) {
    const JsonNode events = weights({0, 5});
    std::map<std::string, int> taken;
    // The running sums are 0 and 5. A draw of 0 is already reached by event0, while 1 to 5 are
    // first reached by event1.
    for (int a = 0; a <= 5; ++a) ++taken[RandomEvents::pick(events, a)["action"].str()];
    EXPECT_EQ(taken["event0"], 1) << "multiplier 0 still wins at a = 0: 1 in S + 1";
    EXPECT_EQ(taken["event1"], 5);
    EXPECT_FALSE(RandomEvents::pick(JsonNode::array(), 0).exists());
}

TEST_F(RandomEventsTest, SeededDrawsFollowTheWeights) {
    JsonNode section = RandomEvents::json();
    // The node refers to the live content rather than a copy, so check() sees these changes.
    section["dailyOdds"] = 100;
    section.add("events", weights({0, 5}));
    const int days = 6000;
    for (int day = 0; day < days; ++day) RandomEvents::check();
    ASSERT_EQ(static_cast<int>(shown.size()), days) << "odds 100 always shows an event";
    const auto first = std::count(shown.begin(), shown.end(), "event0");
    // The expected share is 1/6, about 0.167. Over 6000 draws its standard deviation is near
    // 0.005, so 0.02 leaves about four of them.
    EXPECT_NEAR(static_cast<double>(first) / days, 1.0 / 6.0, 0.02);

    shown.clear();
    section["dailyOdds"] = 0;
    for (int day = 0; day < 500; ++day) RandomEvents::check();
    EXPECT_TRUE(shown.empty()) << "odds 0 never shows an event";
}

TEST_F(RandomEventsTest, TheDrawNamesACityItsRivalAndTheDonation) {
    JsonNode donation = event("donation").deepCopy();
    // With equal bounds the drawn amount can only be 100. The change is made on a deep copy, so
    // the shipped event keeps its own range.
    donation["minBudget"] = 100;
    donation["maxBudget"] = 100;
    const RandomEvents::Drawn drawn = RandomEvents::draw(donation);
    EXPECT_TRUE(CurrentGame::Map().HasField(drawn.city));
    EXPECT_EQ(drawn.addToBudget, 100);
    EXPECT_EQ(drawn.message, Lang::text("DONATION_MESSAGE", {drawn.city, 100}));
    EXPECT_NE(RandomEvents::rivalChamp(drawn.city), CurrentGame::partyShortName());
    EXPECT_FALSE(drawn.party.empty());

    const int budget = Stocks::budget();
    EXPECT_TRUE(RandomEvents::choose(donation, donation["selections"][0], drawn));
    EXPECT_EQ(Stocks::budget(), budget + 100);
    // Refusing also returns true: the result says that the dialog may close, not that money moved.
    EXPECT_TRUE(RandomEvents::choose(donation, donation["selections"][1], drawn));
    EXPECT_EQ(Stocks::budget(), budget + 100) << "a refused donation gives nothing";
}

TEST_F(RandomEventsTest, HelpWithoutEnoughMoneyKeepsTheDialogOpenAndPaysWhenAffordable) {
    const JsonNode quake = event("quake");
    const JsonNode help = quake["selections"][0];
    ASSERT_EQ(help["action"].str(), "help");
    const RandomEvents::Drawn drawn = RandomEvents::draw(quake);
    // One unit short of the price, the closest case that must be refused without touching the
    // budget.
    Stocks::setBudget(help["price"].i() - 1);
    EXPECT_FALSE(RandomEvents::choose(quake, help, drawn));
    EXPECT_EQ(keys(), std::vector<std::string>{"NOT_ENOUGH_BUDGET"});
    EXPECT_EQ(Stocks::budget(), help["price"].i() - 1);

    Stocks::setBudget(help["price"].i());
    EXPECT_TRUE(RandomEvents::choose(quake, help, drawn));
    EXPECT_EQ(Stocks::budget(), 0);

    JsonNode unknown = quake.deepCopy();
    unknown["action"] = "meteor";
    EXPECT_FALSE(RandomEvents::choose(unknown, help, drawn)) << "an unknown kind leaves the dialog as it is";
}

}  // namespace
}  // namespace vorn::test
