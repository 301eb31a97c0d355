// The count on its copies: the Turkish order with keys and records together, the exit poll,
// the reveal by city level, the winner by the true national votes.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/json_node.h"
#include "election/election_count.h"
#include "election/turkish_order.h"

namespace vorn::test {
namespace {

// Text that does not parse marks the test as failed but does not stop it: the caller gets an empty
// object, so no missing document is dereferenced.
JsonNode parse(const std::string& text) {
    auto parsed = JsonNode::parse(text);
    EXPECT_TRUE(parsed) << text;
    return parsed ? *parsed.document : JsonNode::object();
}

// Two parties over three cities: A leads the nation on the big city alone, B holds two small ones.
JsonNode fixtureMap() {
    // The keys stand out of Turkish order, so a count that kept the order of the text would be
    // noticed. The levels 1, 5 and 6 give three different openings of the reveal.
    return parse(R"({
      "İZMİR": {"name": "İZMİR", "level": 1, "effect": 0.8, "votes": {"A": 70, "B": 30}},
      "IĞDIR": {"name": "IĞDIR", "level": 5, "effect": 0.1, "votes": {"A": 20, "B": 80}},
      "ÇANKIRI": {"name": "ÇANKIRI", "level": 6, "effect": 0.1, "votes": {"A": 30, "B": 70}}
    })");
}

JsonNode fixtureParties() {
    // The national votes agree with the cities weighted by their effect: for A 0.8 * 70 + 0.1 * 20
    // + 0.1 * 30 = 61, for B 24 + 8 + 7 = 39. Change a city's votes or effect and this table has
    // to follow.
    return parse(R"({
      "votes": {"A": 61, "B": 39},
      "survey": {"A": 50, "B": 50},
      "data": {"A": {"name": "A", "color": "FF0000"}, "B": {"name": "B"}}
    })");
}

TEST(TurkishOrder, SortsByTheTurkishAlphabet) {
    // Plain byte order fails here: in UTF-8 Ç comes after D, and lowercase i after K. The pair AB
    // and ABC covers a name that is the start of another.
    const std::vector<std::pair<const char*, const char*>> ordered{
        {"ÇANKIRI", "DENİZLİ"}, {"CEYHAN", "ÇANKIRI"}, {"IĞDIR", "İZMİR"}, {"ISPARTA", "İSTANBUL"},
        {"ORDU", "ÖDEMİŞ"},     {"SİNOP", "ŞIRNAK"},   {"UŞAK", "ÜRGÜP"},  {"AB", "ABC"}, {"istanbul", "KARS"}};
    for (const auto& [a, b] : ordered) {
        EXPECT_TRUE(TurkishOrder::less(a, b)) << a << " < " << b;
        EXPECT_FALSE(TurkishOrder::less(b, a)) << b << " < " << a;
    }
    // Sorting needs a strict order, so a name must not come before itself.
    EXPECT_FALSE(TurkishOrder::less("ADANA", "ADANA"));
}

TEST(ElectionCount, KeepsEachKeyWithItsOwnRecordInTurkishOrder) {
    JsonNode map = fixtureMap();
    // A record whose name differs from its key stays under its key.
    map["IĞDIR"]["name"] = "WRONG";
    ElectionCount count;
    count.load(map, fixtureParties());
    std::vector<std::string> keys;
    for (const CountCity& city : count.cities()) keys.push_back(city.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"ÇANKIRI", "IĞDIR", "İZMİR"}));
    // 80 is B's share in IĞDIR alone; had keys and records been sorted apart, another city's 70 or
    // 30 would show up here.
    EXPECT_EQ(count.city("IĞDIR")->record["votes"]["B"].i(), 80);
    EXPECT_EQ(count.city("İZMİR")->record["effect"].n(), 0.8f);
}

TEST(ElectionCount, ExitPollStaysAShareTableAndTheRevealEndsOnTheTrueVotes) {
    ElectionCount count;
    count.load(fixtureMap(), fixtureParties());
    // The draws are left random here, so the loop checks only what holds for any draw: the shares
    // add up to 100 and the start poll is kept.
    count.prepareStartVotes(100.0f);
    for (const CountCity& city : count.cities()) {
        const JsonNode survey = city.record["survey"];
        EXPECT_NEAR(survey["A"].n() + survey["B"].n(), 100.0f, 0.01f) << city.key;
        EXPECT_TRUE(city.record.HasField("startSurvey"));
    }
    count.reveal(0.0f);
    // A level-1 city opens with 40 % of its boxes, a level-5 one with none.
    EXPECT_NEAR(count.city("İZMİR")->record["chestRatio"].n(), 0.4f, 1e-5f);
    EXPECT_NEAR(count.city("IĞDIR")->record["chestRatio"].n(), 0.0f, 1e-5f);
    // With no box open, the shown share is still the one the poll started from.
    EXPECT_NEAR(count.city("IĞDIR")->record["survey"]["A"].n(), count.city("IĞDIR")->record["startSurvey"]["A"].n(), 1e-4f);
    count.reveal(0.6f);
    // İZMİR opened at 0.4, so by 0.6 it is fully counted and shows its true 70, while IĞDIR is
    // still counting.
    EXPECT_NEAR(count.city("İZMİR")->record["chestRatio"].n(), 1.0f, 1e-5f);
    EXPECT_NEAR(count.city("İZMİR")->record["survey"]["A"].n(), 70.0f, 1e-3f);
    EXPECT_LT(count.city("IĞDIR")->record["chestRatio"].n(), 1.0f);
    // A level past 5 starts below nothing and still ends fully counted.
    count.reveal(0.05f);
    // The comparison is exact, so a ratio left slightly below zero would fail.
    EXPECT_EQ(count.city("ÇANKIRI")->record["chestRatio"].n(), 0.0f);
    count.reveal(1.0f);
    for (const CountCity& city : count.cities()) {
        EXPECT_NEAR(city.record["survey"]["A"].n(), city.record["votes"]["A"].n(), 1e-3f) << city.key;
        EXPECT_NEAR(city.record["survey"]["B"].n(), city.record["votes"]["B"].n(), 1e-3f) << city.key;
    }
}

TEST(ElectionCount, APollWhoseDrawsAllCameToNothingKeepsTheTrueShares) {
    ElectionCount count;
    count.load(fixtureMap(), fixtureParties());
    // Each draw returns its lower bound in place of a random number. Scaling shares whose sum is
    // zero would divide zero by zero and give NaN.
    count.prepareStartVotes(100.0f, [](float min, float) { return min; });
    for (const CountCity& city : count.cities()) {
        for (const char* party : {"A", "B"}) {
            const float share = city.record["survey"][party].n();
            EXPECT_FALSE(std::isnan(share)) << city.key;
            EXPECT_EQ(share, city.record["votes"][party].n()) << city.key;
        }
    }
}

TEST(ElectionCount, TheTrueNationalVotesDecideNotTheProvincesWon) {
    ElectionCount count;
    count.load(fixtureMap(), fixtureParties());
    count.prepareStartVotes(100.0f);
    count.reveal(1.0f);
    int provincesOfA = 0;
    // Each comparison adds 0 or 1. Only İZMİR goes to A, 70 to 30; B takes the other two.
    for (const CountCity& city : count.cities()) provincesOfA += count.getChamp(city.key, true)["name"].str() == "A";
    EXPECT_EQ(provincesOfA, 1);
    EXPECT_EQ(count.winner(), "A");
    EXPECT_EQ(count.getRank("A"), 1);
    EXPECT_EQ(count.getRank("B"), 2);
    // A party not in the table gets the same rank as the last of the two, not zero.
    EXPECT_EQ(count.getRank("NOBODY"), 2);
    EXPECT_EQ(count.nationalShare("A"), 61.0f);
    // The reveal leaves the national table alone.
    EXPECT_EQ(count.parties()["votes"]["A"].n(), 61.0f);
}

TEST(ElectionCount, AnEmptyMapOrNoPartiesCountsNothingAndNamesNoWinner) {
    ElectionCount count;
    count.load(JsonNode::object(), parse(R"({"votes": {}, "data": {}})"));
    count.prepareStartVotes(100.0f);
    count.reveal(1.0f);
    EXPECT_TRUE(count.cities().empty());
    EXPECT_EQ(count.winner(), "");
    EXPECT_FALSE(count.getChamp("", false).exists());
}

}  // namespace
}  // namespace vorn::test
