/*
 * Checks the money side of a running game: the income and expense overview, the extra tax and the
 * exchange of gold for budget. The cases change the game documents directly or through Stocks,
 * call the rule, and compare against amounts read from the content, so most expectations follow
 * the content when it changes. Each rule leaves its result in the shared game state, where the
 * next step of the case picks it up.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "state/finance.h"
#include "tests/state/wallet/wallet_fixture.h"

namespace vorn::test {
namespace {

class FinanceTest : public WalletTest {
protected:
    static void build(const std::string& city, const char* name, int level) {
        JsonNode item = JsonNode::object();
        item.add("name", name);
        item.add("title", "CITY_ITEM_" + std::string(name));
        item.add("level", level);
        CurrentGame::setCityItem(city, item);
    }
    static std::string city(int index) { return CurrentGame::Map().keys().at(index); }
    static float share(const std::string& cityName) {
        return CurrentGame::Map()[cityName]["votes"][CurrentGame::partyShortName()].n();
    }
    // Fills the first slot still marked "empty", floor by floor, so calling it twice fills two
    // slots. The loop takes each slot by value and still changes the game, because a copied
    // JsonNode refers to the same data. With no slot left it fails the test.
    static void placeRoom(const char* prefab) {
        for (const JsonNode& floor : CurrentGame::HQ()["floors"]) {
            for (JsonNode slot : floor["slots"]) {
                if (slot["prefab"].str() != "empty") continue;
                slot["prefab"] = prefab;
                return;
            }
        }
        FAIL() << "no empty headquarters slot";
    }
};

TEST_F(FinanceTest, BuildingsOfOneNameAndLevelShareALineAndEachSumGoesToItsTotal) {
    // Items already on the map would add their own lines and sums, so every city starts bare.
    for (const auto& name : CurrentGame::Map().keys()) CurrentGame::Map()[name].remove("items");
    // Two offices of level 2 merge into one line with count 2, while the level 3 office gets a
    // line of its own. The park costs money and so lands among the expenses.
    build(city(0), "office", 2);
    build(city(1), "office", 2);
    build(city(2), "office", 3);
    build(city(3), "park", 1);
    build(city(4), "market", 0);
    placeRoom("anket");
    placeRoom("anket");

    const FinanceOverview overview = FinanceOverview::build();
    // The effect's budget list is indexed by the building's level, so entry 2 is what one level 2
    // office brings.
    const JsonNode officeBudget = ContentsData::jsonMap()["cityItemsEffects"]["office"]["budget"];
    const int office2 = officeBudget[2].i();
    const int office3 = officeBudget[3].i();
    ASSERT_EQ(overview.income.size(), 3u);
    const std::string level = Lang::text("LEVEL");
    EXPECT_EQ(overview.income[0].title, Lang::text("CITY_ITEM_office") + " " + level + " 2");
    EXPECT_EQ(overview.income[0].count, 2);
    EXPECT_EQ(overview.income[0].sum, 2 * office2);
    EXPECT_EQ(overview.income[1].count, 1);
    EXPECT_EQ(overview.income[1].sum, office3);
    EXPECT_EQ(overview.income[2].title, Lang::text("CITY_ITEM_market")) << "level 0 carries no level text";

    ASSERT_EQ(overview.expenses.size(), 2u);
    EXPECT_EQ(overview.expenses[0].title, Lang::text("ROOM_ANKET"));
    EXPECT_EQ(overview.expenses[0].count, 2);
    // Two rooms of one kind share a line too: -5 each makes -10.
    EXPECT_EQ(overview.expenses[0].sum, -10);
    EXPECT_EQ(overview.expenses[1].sum, -2);

    EXPECT_EQ(overview.inHqSum, 2 * office2 + office3);
    EXPECT_EQ(overview.inBuildingSum, 6);
    EXPECT_EQ(overview.outHqSum, -10);
    EXPECT_EQ(overview.outBuildingSum, -2);
    // The overall sums join both groups: 6 from the market is added to the offices, and the park's
    // -2 to the rooms' -10.
    EXPECT_EQ(overview.inSum(), 2 * office2 + office3 + 6);
    EXPECT_EQ(overview.outSum(), -12);
}

TEST_F(FinanceTest, AmountsAndCountsAsTheLinesShowThem) {
    EXPECT_EQ(signedAmount(12), "+12");
    EXPECT_EQ(signedAmount(0), "0");
    EXPECT_EQ(signedAmount(-40), "-40") << "a negative budget shows without +";
    EXPECT_EQ(countedTitle("Office", 0), "Office");
    EXPECT_EQ(countedTitle("Office", 2), "Office (2)");
}

TEST_F(FinanceTest, ExtraTaxCostGrowsPerTaxAndTheLimitsRefuseInOrder) {
    // Nothing has been taxed yet, so being no ruler is the only ground expected here.
    EXPECT_EQ(ExtraTax::refusal()->key, "MUST_BE_RULER");
    CurrentGame::setIAmTheRuler(true);
    const std::string where = city(5);
    const int budget = Stocks::budget();
    // The loss in percent for one step. The nth tax takes n + 1 steps from the share as it stands:
    // with a base of 1 the first leaves 98% of it, the second 97% of the rest, the third 96%.
    const float base = commonParams()["extraTaxVotesEffect"].n() * commonParams()["extraTaxVotesEffectMultiplier"].n();
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(n);
        ASSERT_FALSE(ExtraTax::refusal().has_value());
        const float before = share(where);
        ExtraTax::apply();
        EXPECT_NEAR(share(where), before * (1.0f - static_cast<float>(n + 1) * base / 100.0f), 1e-3f);
        EXPECT_EQ(Stocks::budget(), budget + n * commonParams()["extraTax"].i());
        if (n < 3) {
            EXPECT_EQ(ExtraTax::refusal()->key, "EXTRA_TAXDAY_LIMIT_MESSAGE");
            // Stands in for a new day: with the day count cleared, the next round is allowed
            // again.
            CurrentGame::setExtraTaxThisDay(0);
        }
    }
    // The day limit must not be what refuses here, so that the limit of 3 taxes per period can
    // show itself.
    CurrentGame::setExtraTaxThisDay(0);
    const auto refused = ExtraTax::refusal();
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(refused->key, "EXTRA_TAX_PERIOD_LIMIT_MESSAGE");
    EXPECT_EQ(refused->args, std::vector<std::string>{"3"});
}

TEST_F(FinanceTest, ConversionStopsAtTheGoldHeldAndPaysBudgetPerGold) {
    Stocks::setGold(2);
    GoldConversion conversion;
    EXPECT_FALSE(conversion.canConvert());
    conversion.decrease();
    EXPECT_EQ(conversion.gold(), 0);
    // Four steps up with 2 gold held stop at 2, just as the step down above stopped at 0.
    for (int i = 0; i < 4; ++i) conversion.increase();
    EXPECT_EQ(conversion.gold(), 2);
    EXPECT_EQ(conversion.budget(), 2 * commonParams()["budgetForGold"].i());
    // Read before converting, since the payout is added to the budget already there.
    const int budget = Stocks::budget();
    conversion.convert();
    EXPECT_EQ(Stocks::gold(), 0);
    EXPECT_EQ(Stocks::budget(), budget + 2 * commonParams()["budgetForGold"].i());
    EXPECT_EQ(conversion.gold(), 0);
    conversion.increase();
    EXPECT_FALSE(conversion.canConvert()) << "with no gold the button stays unusable";
}

}  // namespace
}  // namespace vorn::test
