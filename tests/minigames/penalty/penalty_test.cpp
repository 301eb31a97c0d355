/*
 * Plays the penalty scene headlessly, through scripted taps on the goal area, direct calls into
 * Penalty, or a PenaltyBot component. The fixture prepares the campaign state, and open() loads
 * the scene, waits out the camera's flight and closes the start message, after which canShoot is
 * true. From there a test advances frames or seconds and reads the result from Penalty's fields
 * and the objects under the canvas. Level changes go into the shared content and have to be made
 * before open().
 */
#include "minigames/penalty/penalty.h"

#include <gtest/gtest.h>

#include <string>

#include "campaign/map/map.h"
#include "campaign/text_fit.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/ui/path_input.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "minigames/penalty/penalty_bot.h"
#include "minigames/penalty/penalty_screen.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

constexpr const char* kOk = "Canvas/MessageDialog/insideBgr/buttons/okButton";
constexpr const char* kReturn = "Canvas/EventFinishDialog/insideBgr/returnButton";
constexpr const char* kGoal = "Canvas/Screen/goalArea";

class PenaltyTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        PenaltyScreen::registerScene();
        VornRules::isInitialized = true;
        Map::selectedCity = "ADANA";
        Map::canMiniGameRevive = true;
    }

    // The returned node refers into the shared content rather than to a copy, so writing
    // level()["kicks"] = 2 changes what the next loaded scene plays.
    static JsonNode level() { return ContentsData::json()["miniGames"]["penalty"]["levels"][0]; }
    static Penalty* penalty() { return Penalty::instance.get(); }

    // A failed ASSERT in here ends this helper alone, not the calling test, so later failures in
    // the same test may stem from the first one reported.
    void open() {
        load("Penalty");
        frames(2);
        ASSERT_NE(penalty(), nullptr);
        seconds(3.3f);
        ASSERT_TRUE(exists(kOk)) << "the start message after the camera's flight";
        tap(kOk);
        seconds(0.5f);
        ASSERT_TRUE(penalty()->canShoot);
        ASSERT_TRUE(exists("Canvas/Screen/shooterPanel"));
    }

    // Stands the keeper aside so only the ball and the goal decide.
    static void keeperAside() { penalty()->keeperNode->transform().setPosition({0, 0, 30}); }

    static float ballZ() { return penalty()->ballRigid->transform().position().z; }

    // The press is scripted for the coming frame and two frames are run, so it has been handled by
    // the time this returns. The button stays down until releaseGoal().
    void pressGoal() { script().press(engine::Time::frameCount() + 1, goalPoint()); frames(2); }
    void releaseGoal() { script().release(engine::Time::frameCount() + 1, goalPoint()); frames(2); }
    static engine::Vector2 goalPoint() { return engine::PathInput::screenPoint(*find(kGoal)); }
};

// The two kicks differ in the sideways angle alone: 10 degrees lands inside the posts, 25 goes
// wide. The total must stay at 1 after the miss.
TEST_F(PenaltyTest, AKickUnderPhysicsFromAFixedAimAndPowerScoresAndOneWideOfThePostMisses) {
    open();
    keeperAside();
    // shoot() is called directly, past the input that would otherwise clear this flag on release,
    // so the test clears it by hand.
    penalty()->canShoot = false;
    penalty()->shoot(PenaltyRules::kShotSpeed, 10, 5);
    seconds(1.5f);
    EXPECT_TRUE(penalty()->isGoal);
    EXPECT_EQ(penalty()->totalScore, 1);
    EXPECT_TRUE(exists("Canvas/Screen/scoreBalls/scoreBall0/goalMarker"));
    // Together with the 1.5 s above this makes 7.5 s, just past the 7 s at which the next kick is
    // set up.
    seconds(6.0f);
    ASSERT_EQ(penalty()->currentShotNo, 1) << "the next kick after 7 s";
    EXPECT_NEAR(ballZ(), 0.0f, 0.01f) << "the ball back on the spot";
    keeperAside();
    penalty()->canShoot = false;
    penalty()->shoot(PenaltyRules::kShotSpeed, 25, 5);
    seconds(1.5f);
    EXPECT_FALSE(penalty()->isGoal);
    EXPECT_EQ(penalty()->totalScore, 1);
    EXPECT_TRUE(exists("Canvas/Screen/scoreBalls/scoreBall1/missMarker"));
}

TEST_F(PenaltyTest, ABallThatRollsInAfterTheShotWasJudgedMissedDoesNotCount) {
    open();
    keeperAside();
    penalty()->canShoot = false;
    // Slow and lofted: under the bar and into the goal only after 1.3 s.
    penalty()->shoot(7, 5, 8.4f);
    // Long enough for the miss to be judged. The 3 s that follow let the ball roll in, and neither
    // the score nor the marker may change any more.
    seconds(1.35f);
    EXPECT_FALSE(penalty()->isGoal);
    EXPECT_TRUE(exists("Canvas/Screen/scoreBalls/scoreBall0/missMarker"));
    seconds(3.0f);
    EXPECT_TRUE(penalty()->ballReachedGoal()) << "the ball did cross into the goal";
    EXPECT_EQ(penalty()->totalScore, 0);
    EXPECT_FALSE(penalty()->isGoal);
    EXPECT_FALSE(exists("Canvas/Screen/scoreBalls/scoreBall0/goalMarker"));
}

TEST_F(PenaltyTest, APressStopsTheAimHoldingLoadsThePowerAndTheReleaseKicks) {
    open();
    EXPECT_EQ(text("Canvas/Screen/shooterPanel/shootHint"), Lang::text("PENALTY_HINT")) << "how to kick, with the aim";
    seconds(0.3f);
    pressGoal();
    const float aim = penalty()->markerX();
    seconds(0.5f);
    EXPECT_FLOAT_EQ(penalty()->markerX(), aim) << "the marker stopped";
    // The marker's offset maps linearly to degrees, 300 units being 45: a marker stopped at 100
    // gives an angle of 15.
    EXPECT_NEAR(penalty()->shootAngle, aim / 300 * 45, 0.01f);
    const float loaded = penalty()->powerHeight();
    EXPECT_GT(loaded, 60.0f);
    EXPECT_LT(loaded, 160.0f) << "a quarter of the bar's time, eased out";
    releaseGoal();
    EXPECT_FALSE(penalty()->canShoot);
    EXPECT_FALSE(exists("Canvas/Screen/shooterPanel/shootHint")) << "the first kick takes the hint away";
    // The height of the power bar sets the lift, a full 300 giving 10 degrees and 150 giving 5.
    EXPECT_NEAR(penalty()->shootAngleY, penalty()->powerHeight() / 300 * 10, 0.01f);
    seconds(1.0f);
    EXPECT_EQ(penalty()->gameState, 1) << "the kick's moment came from the animation";
    EXPECT_GE(penalty()->lastKeeperMove(), 0);
    // A second press while the ball is in play does nothing.
    const float angle = penalty()->shootAngle;
    pressGoal();
    releaseGoal();
    EXPECT_FLOAT_EQ(penalty()->shootAngle, angle);
    EXPECT_EQ(penalty()->currentShotNo, 0);
}

TEST_F(PenaltyTest, AFullKeeperRatioAlwaysDivesToTheBallsSide) {
    level()["keeperRatio"] = 100.0f;
    open();
    for (float aim : {-30.0f, -8.0f, 0.0f, 8.0f, 30.0f}) {
        // kicked() is called repeatedly on one scene, so the state that a kick moves to 1 is put
        // back before each aim.
        penalty()->gameState = 0;
        penalty()->shootAngle = aim;
        penalty()->shootAngleY = 3;
        penalty()->kicked();
        const engine::Vector3 v = penalty()->ballRigid->velocity().normalized();
        // The expected move is worked out from the ball's real velocity, not from the aim, so the
        // test holds whatever way the angles are turned into a direction.
        EXPECT_EQ(penalty()->lastKeeperMove(), static_cast<int>(PenaltyRules::matchingMove(v.x))) << aim;
    }
}

TEST_F(PenaltyTest, TheBotTakesEveryKickAndTheShareOfGoalsSettlesOnTheMap) {
    open();
    const int lines = summaryLines();
    auto* bot = find("Penalty")->addComponent<PenaltyBot>(script(), 1.0f);
    // The cap of 3600 frames turns a series that never ends into a failed assertion instead of a
    // hang.
    for (int i = 0; i < 60 * 60 && !penalty()->hasFinished(); ++i) frames(1);
    ASSERT_TRUE(penalty()->hasFinished());
    EXPECT_EQ(bot->kicks(), PenaltyScreen::kKicks);
    seconds(0.5f);
    ASSERT_TRUE(exists("Canvas/EventFinishDialog"));
    const float s = PenaltyRules::share(penalty()->totalScore, PenaltyScreen::kKicks);
    EXPECT_EQ(text("Canvas/EventFinishDialog/insideBgr/successArea/successText"), Lang::text("EVENT_SUCCESS_PERCENT", {s}));
    tap(kReturn);
    // The button is tapped a second time on purpose: the summary may still grow by just one line,
    // and the city's count must be 1.
    tap(kReturn);
    seconds(1.0f);
    EXPECT_EQ(scene(), "Map");
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_EQ(CurrentGame::getCityEvents("ADANA", "penalty")["count"].i(), 1);
}

// The careless bot means aims anywhere, even past the row's ends, and the marker may step
// over a spot between frames: it still kicks within a few sweeps of the marker every time.
TEST_F(PenaltyTest, EvenTheCarelessBotKicksWithinAFewSweepsOfTheMarker) {
    const float sweeps = PenaltyBot::kMaxAimSweeps * static_cast<float>(level()["direction"].n());
    // Both terms are seconds. The direction field counts as the time of one sweep, and the 2 s
    // match the hold test above, where 0.5 s is a quarter of the bar.
    const float limit = sweeps + 2.0f + 0.2f;  // the aim, a full power bar, the frames between
    for (unsigned seed : {3u, 17u, 29u, 41u, 58u, 77u}) {
        for (float skill : {0.0f, 0.1f}) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", skill " + std::to_string(skill));
            // Seeding before the scene loads makes a failing run repeatable from the seed and
            // skill in the trace.
            engine::Random::seed(seed);
            open();
            auto* bot = find("Penalty")->addComponent<PenaltyBot>(script(), skill);
            float waited = 0;
            for (int i = 0; i < 60 * 90 && !penalty()->hasFinished(); ++i) {
                frames(1);
                // Time adds up only while a kick may be taken and drops to zero once the ball is
                // away, so the limit applies to each kick and not to the whole series.
                waited = penalty()->canShoot ? waited + engine::Time::deltaTime() : 0.0f;
                ASSERT_LT(waited, limit) << "kick " << penalty()->currentShotNo << " is never taken";
            }
            ASSERT_TRUE(penalty()->hasFinished());
            EXPECT_EQ(bot->kicks(), PenaltyScreen::kKicks);
            seconds(0.5f);
            tap(kReturn);
            tap(kReturn);
            seconds(1.0f);
        }
    }
}

TEST_F(PenaltyTest, ALevelOfFewerKicksShortensTheSeries) {
    level()["kicks"] = 2;
    open();
    EXPECT_EQ(penalty()->kicks(), 2);
    // Slots count from 0, so a series of two ends at scoreBall1 and this is the first that must be
    // absent.
    EXPECT_FALSE(exists("Canvas/Screen/scoreBalls/scoreBall2"));
}

TEST_F(PenaltyTest, EveryTextFitsItsBoxInBothLanguages) {
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        Lang::setSuffix(language);
        open();
        // Boxes are measured straight afterwards, so the layout has to be brought up to date
        // first.
        engine::UiSystem::layoutNow();
        int measured = 0;
        for (engine::Text* label : find("Canvas/Screen")->getComponentsInChildren<engine::Text>()) {
            if (label->text().empty()) continue;
            EXPECT_TRUE(textFits(*label)) << label->text();
            ++measured;
        }
        // Without a minimum the test would also pass if no label had been found.
        EXPECT_GE(measured, 3) << "the city, the power label and the hint";
        EXPECT_EQ(text("Canvas/Screen/shooterPanel/powerBar/PENALTY_POWER"), Lang::json()["PENALTY_POWER"][language].str());
    }
}

}  // namespace
}  // namespace vorn::test
