/*
 * Settles campaign events against a prepared game and compares the votes, day summary, score data,
 * reported events, visit counts and leader's city afterwards. The city is not an argument: it
 * comes from Map::selectedCity, which the fixture sets. Played results carry a score from 0 to
 * 100, while delegated and test-mode results carry the vote factor itself, so the same number can
 * mean a gain in one and a loss in the other.
 */
#include "campaign/events/event_settlement.h"

#include <gtest/gtest.h>

#include <string>

#include "campaign/map/map.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/score_utils.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

class EventSettlementTest : public CampaignTest {
protected:
    // City events act on the selected city, so one is chosen after the base set-up has run.
    void SetUp() override {
        CampaignTest::SetUp();
        Map::selectedCity = "ADANA";
    }
    // An empty summary gives an empty string, which keeps count - 1 from indexing at -1.
    static std::string lastSummary() {
        const JsonNode lines = CurrentGame::json()["daySummary"];
        return lines.count() ? lines[lines.count() - 1].str() : std::string();
    }
    static int eventCount(const std::string& city, const char* event) {
        return CurrentGame::getCityEvents(city, event)["count"].i();
    }
};

struct PlayedCase {
    float s;
    int direction;  // sign of the share's change
    const char* summary;
    bool perfect;
    const char* reported;
};

// The vote factor is 2s - 100: 0 gives -100, 50 gives 0 and 75 gives 50. A neutral 50 is still
// written up as a failure, so direction and summary are listed separately.
TEST_F(EventSettlementTest, PlayedRallyMovesTheCityByTwiceSMinusHundredWithTheSummaryScoreAndReport) {
    const PlayedCase cases[] = {
        {0.0f, -1, "DAY_SUMMARY_MEETING_FAIL", false, "minigame_meeting_fail"},
        {50.0f, 0, "DAY_SUMMARY_MEETING_FAIL", false, "minigame_meeting_fail"},
        {75.0f, 1, "DAY_SUMMARY_MEETING_SUCCESS", false, "minigame_meeting_success"},
        {99.9f, 1, "DAY_SUMMARY_MEETING_SUCCESS", false, "minigame_meeting_success"},
        {100.0f, 1, "DAY_SUMMARY_MEETING_SUCCESS", true, "minigame_meeting_success"},
    };
    for (const PlayedCase& c : cases) {
        SCOPED_TRACE(c.s);
        // Without a restored game, votes and scores would carry over between cases. The events are
        // cleared too, since the reported list must hold exactly one name.
        restoreGame();
        events->clear();
        const float before = share("ADANA");
        const float elsewhere = share("ANKARA");
        const int lines = summaryLines();
        const int visits = eventCount("ADANA", "meeting");

        EventSettlement::applyPlayed(CampaignEvent::Meeting, c.s, 2);

        const float change = share("ADANA") - before;
        // Zero needs its own branch, as any change times 0 is 0. Otherwise the sign makes a loss
        // positive: -0.5 with direction -1 becomes 0.5.
        if (c.direction == 0) {
            EXPECT_NEAR(change, 0.0f, 1e-4f);
        } else {
            EXPECT_GT(change * static_cast<float>(c.direction), 0.01f);
        }
        EXPECT_FLOAT_EQ(share("ANKARA"), elsewhere);
        EXPECT_EQ(summaryLines(), lines + 1);
        EXPECT_EQ(lastSummary(), Lang::text(c.summary, {"ADANA"}));
        EXPECT_EQ(ScoreUtils::scoresData().HasField("meetingPerfect"), c.perfect);
        // The third argument, 2, is recorded as 2 + 1 = 3, but at 99.9 the field stays absent.
        if (c.perfect) EXPECT_FLOAT_EQ(ScoreUtils::scoresData()["meetingPerfect"].n(), 3.0f);
        EXPECT_EQ(reported(), std::vector<std::string>{c.reported});
        EXPECT_FLOAT_EQ(reportedScore(c.reported), c.s);
        EXPECT_EQ(eventCount("ADANA", "meeting"), visits + 1);
    }
}

TEST_F(EventSettlementTest, TheRallyGainIsTheContentEffectOfTheGapToTheLimit) {
    const float own = share("ADANA");
    const float limit = ContentsData::commonParams()["maxVotesLimit"].n();
    // A full score gains this percentage of the gap to the limit. With share 30, limit 50 and
    // effect 10 that would be 20 * 10 / 100 = 2.
    const float effect = ContentsData::jsonMap()["miniGames"]["meeting"]["effect"].n() *
                         CurrentGame::employeeMiniGameEffect("meeting");
    EventSettlement::applyPlayed(CampaignEvent::Meeting, 100.0f, 0);
    EXPECT_NEAR(share("ADANA") - own, (limit - own) * effect / 100.0f, 0.01f);
}

TEST_F(EventSettlementTest, DebateAndBoardMoveEveryCityAndWriteTheirLineWithoutACity) {
    for (CampaignEvent event : {CampaignEvent::Tv, CampaignEvent::Board}) {
        const EventContract& contract = contractOf(event);
        SCOPED_TRACE(std::string(contract.name));
        // Read again in each pass, because the second event starts from the first one's gains. VAN
        // shows the effect outside the selected city.
        const float izmir = share("ADANA");
        const float van = share("VAN");
        EventSettlement::applyPlayed(event, 100.0f, 0);
        EXPECT_GT(share("ADANA"), izmir);
        EXPECT_GT(share("VAN"), van);
        EXPECT_EQ(lastSummary(), Lang::text(contract.summarySuccess, {}));
        EXPECT_FLOAT_EQ(ScoreUtils::scoresData()[contract.perfectDatum].n(), 1.0f);
    }
}

TEST_F(EventSettlementTest, AnArrivedRoadTripMovesTheLeaderAndScoresTheCitysLevel) {
    // A leader already in ADANA would make the later city check pass without a move.
    ASSERT_NE(CurrentGame::city(), "ADANA");
    EventSettlement::applyPlayed(CampaignEvent::Road, 100.0f, 7);
    EXPECT_EQ(CurrentGame::city(), "ADANA");
    // The expected score is the city's level, not the 7 + 1 = 8 a rally would record.
    EXPECT_FLOAT_EQ(ScoreUtils::scoresData()["visitPerfect"].n(),
                    static_cast<float>(ContentsData::cities()["ADANA"]["level"].i()));
    EXPECT_EQ(eventCount("ADANA", "visit"), 1);
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_travel_success"});
}

TEST_F(EventSettlementTest, TheBusMusicSystemAddsToAVisitsVotes) {
    const float own = share("ADANA");
    EventSettlement::applyPlayed(CampaignEvent::Road, 100.0f, 0);
    const float plain = share("ADANA") - own;

    // Both gains are measured from the same starting share, so the first visit must be undone. The
    // music part then turns a gain of 2 into 2.08.
    restoreGame();
    CurrentGame::HQ()["garage"]["bus"]["slots"]["music"] = "bus.music3";
    EventSettlement::applyPlayed(CampaignEvent::Road, 100.0f, 0);
    EXPECT_NEAR(share("ADANA") - own, plain * 1.04f, 0.001f);
}

TEST_F(EventSettlementTest, AnAbandonedRoadTripIsAFailedVisitAndTheLeaderStays) {
    const std::string home = CurrentGame::city();
    const float own = share("ADANA");
    // Giving up takes no score: it is reported as 0 and still counts as a visit.
    EventSettlement::applyRoadAbandoned();
    EXPECT_EQ(CurrentGame::city(), home);
    EXPECT_LT(share("ADANA"), own);
    EXPECT_EQ(lastSummary(), Lang::text("DAY_SUMMARY_VISIT_FAIL", {"ADANA"}));
    EXPECT_EQ(eventCount("ADANA", "visit"), 1);
    EXPECT_FLOAT_EQ(reportedScore("minigame_travel_fail"), 0.0f);
}

TEST_F(EventSettlementTest, DelegatedValuesAreTheVoteFactorDrawnFromTheContentRange) {
    const JsonNode vice = ContentsData::jsonMap()["miniGames"]["meeting"]["vice"];
    const JsonNode plane = ContentsData::jsonMap()["miniGames"]["visit"]["plane"];
    for (int i = 0; i < 50; ++i) {
        const float v = EventSettlement::drawVice(CampaignEvent::Meeting);
        EXPECT_GE(v, vice["min"].n());
        EXPECT_LE(v, vice["max"].n());
        const float p = EventSettlement::drawPlane();
        EXPECT_GE(p, plane["min"].n());
        EXPECT_LE(p, plane["max"].n());
    }
    const float own = share("ADANA");
    // The value is already the factor, so 40 gains votes; played, it would be 2 * 40 - 100 = -20.
    EventSettlement::applyVice(CampaignEvent::Penalty, 40.0f);
    EXPECT_GT(share("ADANA"), own);
    EXPECT_EQ(lastSummary(), Lang::text("DAY_SUMMARY_PENALTY_VICE_SUCCESS", {"ADANA"}));
    EXPECT_FLOAT_EQ(reportedScore("minigame_penalty_vice_success"), 40.0f);

    EventSettlement::applyPlane(20.0f);
    EXPECT_EQ(CurrentGame::city(), "ADANA");
    EXPECT_FLOAT_EQ(reportedScore("minigame_travel_plane_video"), 20.0f);
}

TEST_F(EventSettlementTest, ATestModeResultIsTheFactorItselfAndTheLawOneSetsTheLawDay) {
    // 50 typed in is a gain, where 50 played is neutral.
    const float own = share("ADANA");
    EventSettlement::applySimulated(CampaignEvent::Meeting, 50.0f);
    EXPECT_GT(share("ADANA"), own + 0.01f);
    EXPECT_EQ(lastSummary(), Lang::text("DAY_SUMMARY_MEETING_SUCCESS", {"ADANA"}));

    // Set beforehand so that the comparison below shows the settlement itself wrote the day.
    Calendar::setLastLawDay(999);
    EventSettlement::applySimulated(CampaignEvent::Law, 100.0f);
    EXPECT_EQ(Calendar::lastLawDay(), Calendar::daysLeft());
    EXPECT_FLOAT_EQ(ScoreUtils::scoresData()["lawPerfect"].n(), 1.0f);
}

TEST_F(EventSettlementTest, TheLawPassedWinsEverywhereAndTheLawFailedLosesWithoutTheStaffFactor) {
    // VAN is not the selected city, so it shows the national effect. The later loss is measured
    // from the share after the win.
    const float own = share("VAN");
    EventSettlement::applyLawPassed(1);
    EXPECT_GT(share("VAN"), own);
    EXPECT_FLOAT_EQ(ScoreUtils::scoresData()["lawPerfect"].n(), 2.0f);
    EXPECT_FLOAT_EQ(reportedScore("minigame_kanun_success"), 100.0f);
    const float passed = share("VAN");
    EventSettlement::applyLawFailed();
    EXPECT_LT(share("VAN"), passed);
    EXPECT_EQ(lastSummary(), Lang::text("DAY_SUMMARY_LAW_FAIL", {}));
}

}  // namespace
}  // namespace vorn::test
