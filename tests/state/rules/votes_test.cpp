/*
 * Checks how vote shares move in the cities and how surveys estimate them. A change to one city
 * must keep its shares at a sum of 100 and move the national totals by the same amount times the
 * city's weight, its part of the population. Surveys copy the shares with an error in percent,
 * scale them back to 100 and are blended into the national survey by the same weights. Most checks
 * recompute the result from the documents or from saved earlier values, so a drift in the
 * step-by-step updates shows.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <set>

#include "engine/core/random.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/state/rules/rules_fixture.h"

namespace vorn::test {
namespace {

class VotesTest : public RulesTest {
protected:
    // One city with the shares 40 / 35 / 25 for AUP / BYP / KLP (the rest 0), cap 60.
    void SetUp() override {
        RulesTest::SetUp();
        // commonParams() returns a handle into the contents document, so this changes the cap the
        // rules read.
        commonParams()["maxVotesLimit"] = 60;
        newGame("AUP");
        JsonNode votes = CurrentGame::Map()["ANKARA"]["votes"];
        // All shares are cleared first, so that the three set below make exactly 100 and the other
        // parties have no part in a proportional split.
        for (const auto& party : votes.keys()) votes[party] = 0;
        votes["AUP"] = 40;
        votes["BYP"] = 35;
        votes["KLP"] = 25;
    }
    static float share(const char* party) { return CurrentGame::Map()["ANKARA"]["votes"][party].n(); }
    static float citySum() {
        float sum = 0.0f;
        for (const JsonNode& v : CurrentGame::Map()["ANKARA"]["votes"]) sum += v.n();
        return sum;
    }
};

// One change in percent and the three shares expected after it.
struct AddVotesCase {
    float votes;
    float own, byp, klp;
};

TEST_F(VotesTest, GainAndLossAreSharedByTheOthersInProportionAndKeepTheCitySum) {
    // A gain takes a part of the room up to the cap: 50 % of 60 − 40 is 10, so AUP gets 50, and
    // BYP and KLP pay it as 35 to 25, ending at about 29.17 and 20.83. A loss takes a part of the
    // share itself: 50 % of 40 is 20, so AUP keeps 20 and the others rise to about 46.67 and
    // 33.33.
    const AddVotesCase cases[] = {
        {+50.0f, 50.0f, 35.0f - 10.0f * 35.0f / 60.0f, 25.0f - 10.0f * 25.0f / 60.0f},
        {-50.0f, 20.0f, 35.0f + 20.0f * 35.0f / 60.0f, 25.0f + 20.0f * 25.0f / 60.0f},
    };
    for (const auto& c : cases) {
        // Run again by hand so that the second case also starts from 40 / 35 / 25 and not from the
        // result of the first.
        SetUp();
        const float weight = CurrentGame::Map()["ANKARA"]["effect"].n();
        const float nationalBefore = CurrentGame::parties()["votes"]["AUP"].n();
        // A second party is followed as well, because the parties that pay for a gain must change
        // in the national totals too.
        const float nationalKlpBefore = CurrentGame::parties()["votes"]["KLP"].n();
        CurrentGame::AddVotes(c.votes, 100.0f, "ANKARA");
        SCOPED_TRACE(c.votes);
        EXPECT_NEAR(share("AUP"), c.own, 1e-4);
        EXPECT_NEAR(share("BYP"), c.byp, 1e-4);
        EXPECT_NEAR(share("KLP"), c.klp, 1e-4);
        EXPECT_NEAR(citySum(), 100.0f, 1e-4);
        EXPECT_NEAR(CurrentGame::parties()["votes"]["AUP"].n() - nationalBefore, (c.own - 40.0f) * weight, 1e-4);
        EXPECT_NEAR(CurrentGame::parties()["votes"]["KLP"].n() - nationalKlpBefore, (c.klp - 25.0f) * weight, 1e-4);
    }
}

TEST_F(VotesTest, FullGainReachesTheCapAndFullLossTakesTheWholeShare) {
    // The full gain uses all 20 points of room, leaving BYP about 23.33 and KLP about 16.67. The
    // full loss then hands out all 60 points in the same proportion, for about 58.33 and 41.67.
    CurrentGame::AddVotes("AUP", 100.0f, 100.0f, "ANKARA");
    EXPECT_NEAR(share("AUP"), 60.0f, 1e-4);
    CurrentGame::AddVotes("AUP", -100.0f, 100.0f, "ANKARA");
    EXPECT_NEAR(share("AUP"), 0.0f, 1e-4);
    EXPECT_NEAR(citySum(), 100.0f, 1e-3);
}

TEST_F(VotesTest, AGainNeverLowersAShareAboveTheCap) {
    // A rival's visit or a lowered cap can leave a share above the cap: a gain has no room
    // there, it must not take the share down.
    struct Form {
        const char* name;
        void (*addGain)();
    };
    // The call for one city and the call for all of them are separate forms, and both must hold
    // the rule.
    const Form forms[] = {
        {"one city", [] { CurrentGame::AddVotes("AUP", 50.0f, 100.0f, "ANKARA"); }},
        {"every city", [] { CurrentGame::AddVotes("AUP", 50.0f, 100.0f); }},
    };
    for (const Form& form : forms) {
        SCOPED_TRACE(form.name);
        SetUp();
        JsonNode votes = CurrentGame::Map()["ANKARA"]["votes"];
        // The cap is 60, so the room is negative here: unless it is held at zero, 50 % of 60 − 70
        // would lower AUP to 65.
        votes["AUP"] = 70;
        votes["BYP"] = 20;
        votes["KLP"] = 10;
        const float nationalBefore = CurrentGame::parties()["votes"]["AUP"].n();
        form.addGain();
        EXPECT_NEAR(share("AUP"), 70.0f, 1e-4);
        EXPECT_NEAR(share("BYP"), 20.0f, 1e-4);
        EXPECT_NEAR(share("KLP"), 10.0f, 1e-4);
        // Only a lower bound, because the form for every city may raise AUP elsewhere.
        EXPECT_GE(CurrentGame::parties()["votes"]["AUP"].n(), nationalBefore - 1e-4f);
    }
}

TEST_F(VotesTest, WholeCityInOnePartyHasNothingToHandOut) {
    JsonNode votes = CurrentGame::Map()["ANKARA"]["votes"];
    votes["AUP"] = 100;
    votes["BYP"] = 0;
    votes["KLP"] = 0;
    // The other shares add up to 0, so a proportional split would divide by zero; no NaN may come
    // out of it. Where the 50 points go is not checked.
    CurrentGame::AddVotes("AUP", -50.0f, 100.0f, "ANKARA");
    EXPECT_FALSE(std::isnan(share("BYP")));
    EXPECT_NEAR(share("AUP"), 50.0f, 1e-4);
}

TEST_F(VotesTest, ACityMissingAPartyIsChangedByName) {
    // GKP held 0 here, so removing it keeps the sum at 100; the change has to add the member again
    // under its name.
    CurrentGame::Map()["ANKARA"]["votes"].remove("GKP");
    CurrentGame::AddVotes("GKP", 50.0f, 100.0f, "ANKARA");
    EXPECT_NEAR(share("GKP"), 30.0f, 1e-4);  // room 60 × 0.5
    EXPECT_NEAR(citySum(), 100.0f, 1e-4);
}

// National totals against the cities, recomputed independently of the incremental updates.
void expectNationalIsWeightedSum() {
    // The population is added up from the map document instead of trusting the stored weights, so
    // that "effect" can be checked against it as well.
    double population = 0.0;
    for (const JsonNode& city : ContentsData::jsonMap()["cities"]) population += city["pop"].n();
    JsonNode national = CurrentGame::parties()["votes"];
    for (const auto& party : national.keys()) {
        double sum = 0.0;
        for (const JsonNode& city : CurrentGame::Map()) {
            EXPECT_NEAR(city["effect"].n(), city["pop"].n() / population, 1e-6);
            sum += city["votes"][party].n() * city["pop"].n() / population;
        }
        EXPECT_NEAR(national[party].n(), sum, 1e-3) << party;
    }
}

// Two games are started in one run because they share the contents document: anything left over
// from the first game would show as a wrong total in the second. The check is repeated after
// changes to the player's party and to a named one.
TEST_F(VotesTest, NationalVotesArePopulationWeightedInEveryNewGameOfARun) {
    for (const char* party : {"BYP", "KLP"}) {
        newGame(party);
        SCOPED_TRACE(party);
        expectNationalIsWeightedSum();
        CurrentGame::AddVotes(30.0f, 50.0f);
        CurrentGame::AddVotes("GKP", -20.0f, 80.0f);
        expectNationalIsWeightedSum();
    }
}

// The program can build its first screen before start-up has brought the map document: the
// game asked for its map then must still get every city once the document is here, and a game
// saved with an empty map gets its cities when it is next read.
TEST_F(VotesTest, AMapReadBeforeTheMapDocumentIsBuiltOnceTheDocumentArrives) {
    // Holds on to the document so that it can be put back after the empty one has taken its place.
    const JsonNode shipped = ContentsData::jsonMap();
    const int cities = shipped["cities"].count();
    ASSERT_GT(cities, 1);

    newGame("AUP");
    ContentsData::setJsonMap(JsonNode::object());
    EXPECT_EQ(CurrentGame::Map().count(), cities) << "a built map stays when the document is dropped";

    CurrentGame::setJson(JsonNode::object());
    CurrentGame::setPartyShortName("AUP");
    // With no document the map reads as empty, and the vote change that follows has no cities to
    // work on. Neither call may store that empty map, or it would look like a finished one later.
    EXPECT_EQ(CurrentGame::Map().count(), 0);
    CurrentGame::AddVotes(50.0f, 100.0f);
    EXPECT_FALSE(CurrentGame::json().HasField("map")) << "nothing empty is kept to be saved";

    ContentsData::setJsonMap(shipped);
    // The same game is asked again, without a restart, and must now build its cities, with their
    // buildings and national totals.
    EXPECT_EQ(CurrentGame::Map().count(), cities);
    EXPECT_TRUE(CurrentGame::getCityItems("ANKARA", "office").exists());
    expectNationalIsWeightedSum();

    // Here the map member exists but is empty, unlike the missing member above; both have to lead
    // to a rebuild.
    CurrentGame::setJson(*JsonNode::parse(R"({"partyShortName": "AUP", "map": {}})").document);
    EXPECT_EQ(CurrentGame::Map().count(), cities);
    expectNationalIsWeightedSum();
}

TEST_F(VotesTest, NationalVotesComeOrderedLargestFirst) {
    newGame("GKP");
    const JsonNode national = CurrentGame::getVotes("", false);
    ASSERT_EQ(national.count(), 5);
    // Neighbours are compared by index, so this checks the order of the members themselves; equal
    // shares are allowed.
    for (int i = 1; i < national.count(); ++i) EXPECT_GE(national[i - 1].n(), national[i].n());
    // Sorting keeps the vote changes working on the same members.
    CurrentGame::AddVotes(40.0f, 100.0f);
    expectNationalIsWeightedSum();
}

TEST_F(VotesTest, CitySurveyUsesTheGivenErrorsByPosition) {
    JsonNode city = CurrentGame::Map()["ANKARA"];
    // One error in percent for each party, matched by its position in the city's votes and not by
    // name.
    std::vector<float> errors(city["votes"].count(), 0.0f);
    errors[0] = 10.0f;  // the first party of the city gets the first error
    // The fixture writes AUP first, but assigning to an existing member keeps its position, so BYP
    // still leads. The expected numbers below depend on this.
    ASSERT_EQ(city["votes"].keyAt(0), "BYP");
    CurrentGame::makeSurvey("ANKARA", &errors);
    // BYP 35 × 1.1 = 38.5 against a total of 103.5.
    EXPECT_NEAR(city["survey"]["BYP"].n(), 38.5f * 100.0f / 103.5f, 1e-3);
    // AUP has no error of its own, yet scaling the total of 103.5 back to 100 lowers it from 40 to
    // about 38.65.
    EXPECT_NEAR(city["survey"]["AUP"].n(), 40.0f * 100.0f / 103.5f, 1e-3);
    // The survey day is stored as the value of the days-left counter, so it gets smaller as the
    // game goes on.
    EXPECT_EQ(city["surveyLastDay"].i(), CurrentGame::json()["daysLeft"].i());
}

TEST_F(VotesTest, SurveyErrorsStayInsideTheirWidth) {
    newGame("AUP");
    ASSERT_FLOAT_EQ(CurrentGame::surveyVarians(), 10.0f);
    // The errors are random, so the survey is repeated to give a draw outside the width a chance
    // to show.
    for (int round = 0; round < 20; ++round) {
        CurrentGame::makeSurvey();
        for (const JsonNode& city : CurrentGame::Map()) {
            // After normalisation the ratio of two parties' survey-to-share factors is
            // (100 + e1) / (100 + e2) with both errors inside ±10.
            const JsonNode votes = city["votes"];
            const JsonNode survey = city["survey"];
            float lowest = 1e9f, highest = 0.0f;
            for (const auto& party : votes.keys()) {
                // Tiny shares are left out, since dividing by them would magnify rounding. If none
                // remained, the ratio below would be close to 0 and pass.
                if (votes[party].n() <= 0.5f) continue;
                const float factor = survey[party].n() / votes[party].n();
                lowest = std::min(lowest, factor);
                highest = std::max(highest, factor);
            }
            // The widest gap is one party at +10 and another at −10, a ratio of 110 / 90 or about
            // 1.22. The scaling to 100 applies to both and cancels out.
            EXPECT_LE(highest / lowest, 110.0f / 90.0f + 1e-4f) << city["name"].str();
        }
    }
}

TEST_F(VotesTest, SurveysDrawNoiseAndOneNationalErrorFollowsEachPosition) {
    newGame("AUP");
    int noisyCities = 0;
    for (int round = 0; round < 5; ++round) {
        CurrentGame::makeSurvey();
        // With one error per position for every city, the ratio of the first two parties'
        // survey-to-share factors, (100 + e0) / (100 + e1), is the same in each city.
        float expectedRatio = 0.0f;
        for (const JsonNode& city : CurrentGame::Map()) {
            const JsonNode votes = city["votes"];
            const JsonNode survey = city["survey"];
            const std::string first(votes.keyAt(0)), second(votes.keyAt(1));
            if (votes[first].n() <= 0.5f || votes[second].n() <= 0.5f) continue;
            const float ratio = (survey[first].n() / votes[first].n()) / (survey[second].n() / votes[second].n());
            // Zero means that no city has set the ratio in this round; a real ratio is above zero,
            // as both shares exceed 0.5 and errors stay within ±10. It is reset for each round
            // because new errors are drawn.
            if (expectedRatio == 0.0f) expectedRatio = ratio;
            EXPECT_NEAR(ratio, expectedRatio, 1e-3) << city["name"].str();
            for (const auto& party : votes.keys()) {
                if (std::fabs(survey[party].n() - votes[party].n()) > 0.01f) {
                    // A city counts once in a round however many of its parties differ, so the
                    // total cannot exceed 405. Cities skipped above count as not noisy, and more
                    // than 202 are required.
                    ++noisyCities;
                    break;
                }
            }
        }
    }
    // 81 cities × 5 rounds of errors up to ±10: a survey equal to the shares everywhere
    // means no noise was drawn.
    EXPECT_GT(noisyCities, 81 * 5 / 2);
}

TEST_F(VotesTest, ACitySurveyReplacesItsWeightOfTheNationalSurvey) {
    JsonNode national = CurrentGame::parties()["survey"];
    const float weight = CurrentGame::Map()["ANKARA"]["effect"].n();
    ASSERT_GT(weight, 0.0f);
    // The values are copied out because the national node is a handle and will show the new survey
    // once it is made.
    std::map<std::string, float> before;
    for (const auto& party : national.keys()) before[party] = national[party].n();
    CurrentGame::makeSurvey("ANKARA", nullptr);
    const JsonNode citySurvey = CurrentGame::Map()["ANKARA"]["survey"];
    for (const auto& [party, old] : before) {
        SCOPED_TRACE(party);
        // With a weight of 0.1, for example, a national 30 and a city result of 50 would give 27 +
        // 5 = 32.
        EXPECT_NEAR(national[party].n(), old * (1.0f - weight) + citySurvey[party].n() * weight, 1e-4);
    }
}

TEST_F(VotesTest, TheNationalSurveyBlendsEveryCityInMapOrder) {
    JsonNode national = CurrentGame::parties()["survey"];
    std::map<std::string, double> blended;
    for (const auto& party : national.keys()) blended[party] = national[party].n();
    CurrentGame::makeSurvey();
    // The order is part of the result: each blend scales down what earlier cities added by 1 −
    // weight, so visiting the same cities in another order gives slightly different totals.
    for (const JsonNode& city : CurrentGame::Map()) {
        const double weight = city["effect"].n();
        for (auto& [party, value] : blended) value = value * (1.0 - weight) + city["survey"][party].n() * weight;
    }
    for (const auto& [party, value] : blended) EXPECT_NEAR(national[party].n(), value, 1e-3) << party;
    EXPECT_EQ(CurrentGame::json()["nationalSurveyLastDay"].i(), CurrentGame::json()["daysLeft"].i());
}

TEST_F(VotesTest, SurveyWidthNeverDropsBelowFive) {
    placeRooms({"anket", "anket", "anket", "anket", "ik", "ik"});
    // 4 × 20 × (1 + 0.3) = 104 % of the width is taken off: the floor holds.
    EXPECT_FLOAT_EQ(CurrentGame::surveyVarians(), 5.0f);
    for (int round = 0; round < 10; ++round) CurrentGame::makeSurvey();
    for (const JsonNode& city : CurrentGame::Map()) EXPECT_FALSE(std::isnan(city["survey"]["AUP"].n()));
}

TEST_F(VotesTest, BuildingsThatNeedTheRulerAddNothingInOpposition) {
    // A deep copy, so that raising the level does not change the shipped document.
    JsonNode market = ContentsData::jsonMap()["cityItems"]["market"].deepCopy();
    market["level"] = 1;
    CurrentGame::setCityItem("ANKARA", market);
    const JsonNode effects = ContentsData::jsonMap()["cityItemsEffects"];
    // The budget list is indexed by building level: the office counts at level 0 here and the
    // market, raised above, at level 1.
    const float office = effects["office"]["budget"][0].n();
    CurrentGame::setIAmTheRuler(false);
    EXPECT_FLOAT_EQ(CurrentGame::getCityItemsEffect("ANKARA", "budget"), office);
    CurrentGame::setIAmTheRuler(true);
    EXPECT_FLOAT_EQ(CurrentGame::getCityItemsEffect("ANKARA", "budget"), office + effects["market"]["budget"][1].n());
}

TEST_F(VotesTest, CityItemsAndEventsAreCopiesKeptByName) {
    JsonNode park = ContentsData::jsonMap()["cityItems"]["park"];
    CurrentGame::setCityItem("ADANA", park);
    // The level is changed through the game's item, and the document's park must stay at 0, which
    // shows that setCityItem() stored a copy.
    CurrentGame::getCityItems("ADANA", "park")["level"] = 2;
    EXPECT_EQ(park["level"].i(), 0);
    CurrentGame::removeCityItem("ADANA", "park");
    EXPECT_FALSE(CurrentGame::getCityItems("ADANA", "park").exists());

    const JsonNode meeting = ContentsData::jsonMap()["cityEvents"]["meeting"];
    CurrentGame::setCityEvent("ADANA", meeting);
    // Setting the same event twice raises its count to 2 instead of adding a second entry, while
    // the document's own count stays 0.
    CurrentGame::setCityEvent("ADANA", meeting);
    EXPECT_EQ(CurrentGame::getCityEvents("ADANA", "meeting")["count"].i(), 2);
    EXPECT_EQ(meeting["count"].i(), 0);
    // A new game already holds this event, so the count is 1 without a call here.
    EXPECT_EQ(CurrentGame::getCityEvents("ANKARA", "visit")["count"].i(), 1);
    EXPECT_TRUE(CurrentGame::getCityItems("ANKARA", "office").exists());
}

TEST_F(VotesTest, UnvisitedCityComesFromTheAllowedListUntilItIsUsedUp) {
    const JsonNode allowed = ContentsData::json()["parties"]["BCP"]["behaviour"]["visitVotes"]["cities"];
    std::set<std::string> seen;
    // One round for each allowed city, so the list is used up exactly when the loop ends.
    for (int i = 0; i < allowed.count(); ++i) {
        const std::string city = CurrentGame::getUnvisitedCity("BCP");
        ASSERT_TRUE(allowed.containsAtList(city)) << city;
        // The insert fails for a city already returned, so a repeat stops the test.
        ASSERT_TRUE(seen.insert(city).second) << city;
        // The answer goes on the party's visit list, so the next call has to pick another city.
        CurrentGame::partyData()["BCP"]["visit"].add(city);
    }
    EXPECT_EQ(CurrentGame::getUnvisitedCity("BCP"), "");
}

}  // namespace
}  // namespace vorn::test
