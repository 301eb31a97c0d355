#include "campaign/strategy/campaign_strategy.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/game_messages.h"
#include "tests/support/game_fixture.h"

namespace vorn::test {
namespace {

using Kind = CampaignMove::Kind;

class CampaignStrategyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        newGame("KLP");
        CurrentGame::json()["nationalSurveyLastDay"] = Calendar::daysLeft();
        // Nothing to gain anywhere by the surveys, unless a case says so.
        for (const std::string& city : CurrentGame::Map().keys()) setSurvey(city, cap());
        CurrentGame::setCity("ANKARA");
    }
    static std::string party() { return CurrentGame::partyShortName(); }
    static float cap() { return ContentsData::commonParams()["maxVotesLimit"].n(); }
    static void setSurvey(const std::string& city, float share) { CurrentGame::Map()[city]["survey"][party()] = share; }
    static void setTrueShare(const std::string& city, float share) { CurrentGame::Map()[city]["votes"][party()] = share; }
    static void buildRoom(const std::string& kind) {
        for (JsonNode floor : CurrentGame::HQ()["floors"]) {
            for (JsonNode slot : floor["slots"]) {
                if (slot["prefab"].str() == "empty" && !slot["reserved"].b()) {
                    slot["prefab"] = kind;
                    return;
                }
            }
        }
        FAIL() << "no free slot";
    }
    // A debate played once: it is no longer tried for its own sake.
    static void debatedOnce(CampaignStrategy& strategy) { strategy.settled("tv", "", 50, ""); }
};

TEST_F(CampaignStrategyTest, ItGoesWhereTheSurveySaysItIsWeakAndBelievesItsOwnResultsUntilTheNextSurvey) {
    CampaignStrategy strategy;
    debatedOnce(strategy);
    // İstanbul is truly ours to win, but the survey says nothing is left there; Bayburt's
    // survey says the opposite of its true share.
    setTrueShare("İSTANBUL", 0);
    setSurvey("BAYBURT", 5);
    setTrueShare("BAYBURT", cap());
    CurrentGame::setBudget(CampaignStrategy::reserve());
    const CampaignMove trip = strategy.next();
    EXPECT_EQ(trip.kind, Kind::Travel);
    EXPECT_EQ(trip.city, "BAYBURT");

    // A won rally there moves the belief as the votes rule moves the share; a new survey
    // replaces the belief.
    strategy.settled("meeting", "BAYBURT", 100, "");
    const float believed = strategy.believedShare("BAYBURT");
    EXPECT_GT(believed, 5.0f);
    EXPECT_LT(believed, cap());
    strategy.settled("meeting", "BAYBURT", 0, "");
    EXPECT_LT(strategy.believedShare("BAYBURT"), believed) << "a lost one takes part of it back";
    Calendar::setDaysLeft(Calendar::daysLeft() - 1);
    CurrentGame::makeSurvey("BAYBURT", nullptr);
    EXPECT_FLOAT_EQ(strategy.believedShare("BAYBURT"), CurrentGame::Map()["BAYBURT"]["survey"][party()].n());
}

TEST_F(CampaignStrategyTest, TheDebateIsHeldWheneverItIsTheBestEndOfTheDay) {
    // Weighing the law without its room, it only reads the game: nothing is put to the player.
    int shown = 0;
    GameMessages::setPresenter({[&](auto&&...) { ++shown; }, [&](auto&&...) { ++shown; }, {}});
    CampaignStrategy strategy;
    for (const std::string& city : CurrentGame::Map().keys()) setSurvey(city, 10);
    // No money for anything in town or for a trip: the day ends at the headquarters.
    CurrentGame::setBudget(0);
    EXPECT_EQ(strategy.next().kind, Kind::Tv) << "tried once before its results judge it";
    strategy.settled("tv", "", 90, "");
    for (int day = 0; day < 3; ++day) {
        EXPECT_EQ(strategy.next().kind, Kind::Tv) << "day " << day;
        Calendar::setDaysLeft(Calendar::daysLeft() - 1);
    }
    // Even a losing debate costs less than an idle day; refused, the day is skipped.
    for (int i = 0; i < 4; ++i) strategy.settled("tv", "", 10, "");
    EXPECT_LT(strategy.expectedFactor("TV"), 0.0f);
    const CampaignMove tv = strategy.next();
    ASSERT_EQ(tv.kind, Kind::Tv);
    strategy.refuse(tv);
    EXPECT_EQ(strategy.next().kind, Kind::SkipDay);
    Calendar::setDaysLeft(Calendar::daysLeft() - 1);
    EXPECT_EQ(strategy.next().kind, Kind::Tv) << "refused for that day only";
    EXPECT_EQ(shown, 0);
}

TEST_F(CampaignStrategyTest, ARoomIsBoughtWhenItPays) {
    struct Case {
        const char* name;
        bool lawTried;
        bool legalRoom;
        float tvSuccess;
        int budget;
        std::optional<std::string> room;
    };
    const Case cases[] = {
        {"the law untried: its room, to try it", false, false, 50, 5000, "hukuk"},
        {"the law lost: no legal room; debates that win: the media room", true, false, 95, 5000, "medya"},
        {"debates that lost outright: no room", true, true, 0, 5000, std::nullopt},
        {"not with the reserve", false, false, 95, CampaignStrategy::reserve() + 100, std::nullopt},
    };
    for (const Case& c : cases) {
        SetUp();
        for (const std::string& city : CurrentGame::Map().keys()) setSurvey(city, 10);
        // Nothing in town is worth more: the leader's city is won already.
        setSurvey("ANKARA", cap());
        if (c.legalRoom) buildRoom("hukuk");
        CampaignStrategy strategy;
        strategy.settled("tv", "", c.tvSuccess, "");
        if (c.lawTried) strategy.settled("law", "", 0, "");
        CurrentGame::setBudget(c.budget);
        const auto room = strategy.roomToBuy();
        EXPECT_EQ(room ? std::optional<std::string>(room->item) : std::nullopt, c.room) << c.name;
        if (room) EXPECT_EQ(strategy.next(), *room) << c.name << ": first thing of the day";
        TearDown();
    }
    // The legal room refused today (the builder missed it): no other room takes its money.
    SetUp();
    for (const std::string& city : CurrentGame::Map().keys()) setSurvey(city, 10);
    CampaignStrategy strategy;
    strategy.settled("tv", "", 95, "");
    CurrentGame::setBudget(5000);
    const auto legal = strategy.roomToBuy();
    ASSERT_TRUE(legal);
    strategy.refuse(*legal);
    EXPECT_FALSE(strategy.roomToBuy()) << "the media room would pay, but waits for the legal one";
    Calendar::setDaysLeft(Calendar::daysLeft() - 1);
    EXPECT_EQ(strategy.roomToBuy()->item, legal->item) << "tried again the next day";
}

TEST_F(CampaignStrategyTest, InTownEachPlayIsTriedOnceThenTheBestSharePerBudgetComesFirstWithinTheLimits) {
    CampaignStrategy strategy;
    debatedOnce(strategy);
    setSurvey("ANKARA", 10);
    // Money for any move in town, not for a room.
    CurrentGame::setBudget(150);
    ASSERT_FALSE(strategy.roomToBuy());
    EXPECT_EQ(strategy.next().kind, Kind::Meeting) << "never tried";
    strategy.settled("meeting", "İZMİR", 75, "");
    EXPECT_EQ(strategy.next().kind, Kind::Penalty) << "never tried";
    strategy.settled("penalty", "İZMİR", 75, "");
    const std::vector<CampaignMove> moves = strategy.cityMoves("ANKARA");
    ASSERT_FALSE(moves.empty());
    const CampaignMove next = strategy.next();
    for (const CampaignMove& move : moves) EXPECT_LE(move.perBudget(), next.perBudget()) << static_cast<int>(move.kind);
    EXPECT_EQ(next.city, "ANKARA");
    // With the day's plays and city events used up, only the office is left in town.
    CurrentGame::setMiniGamesPlayedThisDay(ContentsData::commonParams()["maxMiniGamesPerDay"].i());
    CurrentGame::setEventsDoneThisDay(ContentsData::commonParams()["maxCityEventsPerDay"].i());
    const std::vector<CampaignMove> left = strategy.cityMoves("ANKARA");
    const bool office = CurrentGame::getCityItems("ANKARA", "office").isObject();
    ASSERT_EQ(left.size(), office ? 0u : 1u);
    if (!office) EXPECT_EQ(left[0].kind, Kind::Office);
}

// An office that earns more than it costs before the count is worth the plays its surplus pays
// for: it comes before them in town, where its drift alone would not.
TEST_F(CampaignStrategyTest, AnOfficeThatPaysForItselfComesBeforeThePlaysItsSurplusBuys) {
    const std::string city = "İZMİR";
    ASSERT_FALSE(CurrentGame::getCityItems(city, "office").isObject());
    JsonNode office = ContentsData::jsonMap()["cityItemsEffects"]["office"];
    office["votes"][0] = 0.05f;
    for (const int income : {0, 40}) {
        SCOPED_TRACE("an office earning " + std::to_string(income) + " a day");
        office["budget"][0] = income;
        CurrentGame::setCity(city);
        setSurvey(city, 10);
        CampaignStrategy strategy;
        strategy.settled("tv", "", 0, "");
        strategy.settled("law", "", 0, "");
        strategy.settled("meeting", city, 75, "");
        strategy.settled("penalty", city, 75, "");
        // The office, not a room besides it.
        CurrentGame::setBudget(CampaignStrategy::reserve() + 130);
        ASSERT_FALSE(strategy.roomToBuy());
        const CampaignMove next = strategy.next();
        EXPECT_EQ(next.city, city);
        EXPECT_EQ(next.kind == Kind::Office, income > 0) << static_cast<int>(next.kind);
    }
}

}  // namespace
}  // namespace vorn::test
