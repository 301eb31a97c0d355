/*
 * Plays the Law scene through simulated taps and time, checking how a fight is opened, won, lost
 * and retried, how strikes and ducking work, and how the bot plays. SetUp fixes the level's
 * numbers in the shared contents, openToFight loads the scene and leads it to a running clock, and
 * the tests then act on Council::instance. Changes to the level belong before the load, while
 * direct calls on the council need a running fight.
 */
#include "minigames/law/council.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/map/map.h"
#include "campaign/text_fit.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/path_input.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "state/lang.h"
#include "minigames/law/deputy.h"
#include "minigames/law/law_bot.h"
#include "minigames/law/law_screen.h"
#include "minigames/law/law_screen_parts.h"
#include "minigames/law/law_select_dialog.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/score_utils.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

constexpr const char* kOk = "Canvas/MessageDialog/insideBgr/buttons/okButton";
constexpr const char* kReturn = "Canvas/EventFinishDialog/insideBgr/returnButton";
constexpr const char* kRevive = "Canvas/EventFinishDialog/insideBgr/reviveButton";
constexpr const char* kLawText = "Canvas/Screen/lawPromterHolder/lawPromterContainer";
constexpr const char* kStart = "Canvas/LawSelectDialog/insideBgr/startButton";
constexpr const char* kDuck = "Canvas/Screen/duckButton";

class CouncilTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        LawScreen::registerScene();
        VornRules::isInitialized = true;
        Map::canMiniGameRevive = true;
        level()["clickCount"] = 40;
        level()["time"] = 45.0f;
        level()["deputyRunDuration"] = 2.0f;
        level()["promterDownTime"] = 1.0f;
    }

    // Returned by value, yet the tests assign through it, so the node has to refer to the shared
    // contents and not to a copy.
    static JsonNode level() { return ContentsData::json()["miniGames"]["law"]["levels"][0]; }
    // No deputy comes of itself: the tests send theirs.
    static void quietChamber() {
        // 1000 s is far longer than the 45 s of the level, so the first deputy would be due long
        // after the end.
        level()["waitMin"] = 1000.0f;
        level()["waitMax"] = 1000.0f;
    }
    static Council* council() { return Council::instance.get(); }

    // Through the flight, the choice of a law and the start message, to the running fight.
    void openToFight() {
        // A failed ASSERT leaves this function but not the calling test, which would go on with a
        // fight that was not opened.
        load("Law");
        frames(2);
        ASSERT_NE(council(), nullptr);
        // isGameEnd is true before the start as well as after the end, so by itself it cannot tell
        // a finished fight from one not yet begun.
        EXPECT_TRUE(council()->isGameEnd) << "not over, not running, before it starts";
        seconds(7.5f);
        ASSERT_TRUE(exists("Canvas/LawSelectDialog")) << "the law's choice after the flight";
        EXPECT_FALSE(find(kStart)->getComponent<engine::Button>()->interactable);
        tap("Canvas/LawSelectDialog/insideBgr/selectionRoot/LawSelectionItem2");
        EXPECT_TRUE(find(kStart)->getComponent<engine::Button>()->interactable);
        tap("Canvas/LawSelectDialog/insideBgr/selectionRoot/LawSelectionItem2");
        EXPECT_FALSE(find(kStart)->getComponent<engine::Button>()->interactable) << "pressed again, off again";
        tap("Canvas/LawSelectDialog/insideBgr/selectionRoot/LawSelectionItem0");
        tap("Canvas/LawSelectDialog/insideBgr/selectionRoot/LawSelectionItem3");
        EXPECT_FALSE(find("Canvas/LawSelectDialog/insideBgr/selectionRoot/LawSelectionItem0")
                         ->getComponent<LawSelectionItem>()
                         ->state())
            << "one law at a time";
        tap(kStart);
        seconds(3.5f);
        EXPECT_FALSE(exists("Canvas/LawSelectDialog"));
        ASSERT_TRUE(exists(kOk)) << "the start message";
        EXPECT_TRUE(council()->isGameEnd) << "the clock waits for the message";
        tap(kOk);
        seconds(0.5f);
        ASSERT_FALSE(council()->isGameEnd);
        ASSERT_TRUE(council()->leaderAnim) << "the vice president fights";
    }

    float promterY() const { return find(kLawText)->getComponent<engine::RectTransform>()->anchoredPosition().y; }

    // A deputy standing still at `z` on `side`, as if it had run there.
    static Deputy* standingDeputy(int side, float z) {
        // init is not called, so no run is started and the deputy stays at `z`. The pointer goes
        // into the council's list and back to the test, and some tests still read it after that
        // list is empty.
        Deputy* deputy = LawScreenParts::deputy(*council()->deputySpawnTransfoms[side], side);
        deputy->transform().setLocalPosition({0, 0, z});
        council()->deputies.emplace_back(deputy);
        return deputy;
    }
};

TEST_F(CouncilTest, TheLawPassesAtTheFortiethTapAndSettlesEveryCityOnceInTheHeadquarters) {
    quietChamber();
    const int daysLeft = Calendar::daysLeft();
    openToFight();
    EXPECT_EQ(Calendar::daysLeft(), daysLeft - 1) << "bringing a law takes a day";
    const float before = share("ADANA");
    const float otherCity = share("ANKARA");
    const int lines = summaryLines();
    // 39 of 40 taps make 97.5 %, so the single tap that follows has to finish the law.
    for (int i = 0; i < 39; ++i) tap(kLawText);
    EXPECT_EQ(text("Canvas/Screen/lawPromterHolder/lawPromterContainer/lawPromterPercentageText"), "%97.50");
    EXPECT_FALSE(council()->isGameEnd);
    tap(kLawText);
    EXPECT_EQ(text("Canvas/Screen/lawPromterHolder/lawPromterContainer/lawPromterPercentageText"), "%100.00");
    EXPECT_TRUE(council()->isGameEnd);
    tap(kLawText);
    EXPECT_EQ(council()->lawPromterCounter, 40) << "taps after the end are not counted";
    seconds(5.5f);
    ASSERT_TRUE(exists(kOk)) << "the congratulations after the flight to the result view";
    tap(kOk);
    seconds(1.0f);
    EXPECT_EQ(scene(), "HQ");
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_GT(share("ADANA"), before);
    EXPECT_GT(share("ANKARA"), otherCity) << "a law moves every city";
    EXPECT_EQ(ScoreUtils::scoresData()["lawPerfect"].n(), 1.0f);
}

TEST_F(CouncilTest, TheLawFailsWhenTheTimeRunsOutAndARetryPlaysTheSameDay) {
    quietChamber();
    // Replaces the 45 s from SetUp, so it must come before the load. The clock has already run for
    // about 0.5 s when openToFight returns, and the 3 s waited below carry it past the end with 10
    // of the 40 taps made.
    level()["time"] = 3.0f;
    startAds();
    openToFight();
    // Read after the fight has opened, unlike in the test above, so the day is already spent and
    // the retry must leave this number unchanged.
    const int daysLeft = Calendar::daysLeft();
    for (int i = 0; i < 10; ++i) tap(kLawText);
    seconds(3.0f);
    EXPECT_TRUE(council()->isGameEnd);
    EXPECT_EQ(text("Canvas/Screen/hudHealth/hudHealthText"), "00:00:00");
    seconds(5.5f);
    ASSERT_TRUE(exists("Canvas/EventFinishDialog"));
    tap(kRevive);
    watchVideo();
    seconds(1.0f);
    EXPECT_EQ(scene(), "Law");
    EXPECT_FALSE(Map::canMiniGameRevive);
    // The retry has loaded the scene itself, so the choice and the start message are gone through
    // by hand; openToFight would load it once more.
    seconds(7.5f);
    tap("Canvas/LawSelectDialog/insideBgr/selectionRoot/LawSelectionItem1");
    tap(kStart);
    seconds(3.5f);
    tap(kOk);
    seconds(0.5f);
    EXPECT_EQ(Calendar::daysLeft(), daysLeft) << "a retried law passes no second day";
    const float before = share("ADANA");
    seconds(3.5f);
    seconds(5.5f);
    ASSERT_TRUE(exists("Canvas/EventFinishDialog"));
    EXPECT_FALSE(exists(kRevive)) << "one retry only";
    tap(kReturn);
    tap(kReturn);
    seconds(1.0f);
    EXPECT_EQ(scene(), "HQ");
    EXPECT_LT(share("ADANA"), before);
}

TEST_F(CouncilTest, HoldingDuckStopsTheClockAndDodgesKicksButNotPunches) {
    quietChamber();
    openToFight();
    const engine::Vector2 duck = engine::PathInput::screenPoint(*find(kDuck));
    script().press(engine::Time::frameCount() + 1, duck);
    frames(2);
    ASSERT_TRUE(council()->isDuck);
    const float held = council()->health();
    seconds(1.0f);
    EXPECT_FLOAT_EQ(council()->health(), held) << "the clock stands while ducking";
    // The kick is tried first because the punch ends the duck. The arguments are the side, then
    // kick, then punch, and the result tells whether the hit was felt.
    EXPECT_FALSE(council()->onPuched(0, true, false)) << "a kick flies over";
    EXPECT_TRUE(council()->onPuched(0, false, true)) << "a punch lands";
    EXPECT_FALSE(council()->isDuck) << "a hit stands the fighter up";
    script().release(engine::Time::frameCount() + 1, duck);
    frames(2);
    seconds(1.0f);
    EXPECT_LT(council()->health(), held - 0.9f);
}

TEST_F(CouncilTest, ADeputysHitPullsTheLawTextAwayForAMoment) {
    quietChamber();
    openToFight();
    seconds(0.5f);
    EXPECT_FLOAT_EQ(promterY(), 0.0f);
    Deputy* deputy = LawScreenParts::deputy(*council()->deputySpawnTransfoms[1], 1);
    deputy->init(0, 2.0f);
    deputy->isKicker = false;
    council()->deputies.emplace_back(deputy);
    // The run takes 2 s, so at 2.55 s the punch has landed and at 2.75 s the text is fully hidden.
    // The later 1.5 s covers the 1 s of promterDownTime and the way back.
    seconds(2.2f + 0.35f);
    EXPECT_TRUE(council()->isPromterDown()) << "the deputy's punch landed";
    seconds(0.2f);
    EXPECT_FLOAT_EQ(promterY(), Council::kPromterHidden);
    const int taps = council()->lawPromterCounter;
    tap(kLawText);
    EXPECT_EQ(council()->lawPromterCounter, taps) << "the text is out of reach";
    seconds(1.5f);
    EXPECT_FLOAT_EQ(promterY(), 0.0f) << "back after promterDownTime";
}

TEST_F(CouncilTest, ALeftPressPunchesUpCloseAndKicksFurtherOut) {
    quietChamber();
    // A larger z is nearer to the fighter here, and a strike lands once z has come up to its
    // reach: 3.8 falls short of the punch's 4, while 3.2 is past the kick's 3.
    openToFight();
    // At 3.8 the deputy is within short range: a punch, whose reach of 4 misses it.
    Deputy* close = standingDeputy(0, 3.8f);
    tap("Canvas/Screen/leftButton");
    frames(1);
    EXPECT_EQ(council()->leaderAnim->currentState(), "LeftPunch");
    seconds(0.7f);
    EXPECT_FALSE(close->isDefeated());
    // The punch missed, so the first deputy is knocked down by hand. Left standing at 3.8, it
    // would still be the one up close when the button is pressed again.
    close->defeated();
    seconds(1.2f);
    // At 3.2 it is out of short range: a kick, of reach 3, knocks it down.
    Deputy* far = standingDeputy(0, 3.2f);
    tap("Canvas/Screen/leftButton");
    seconds(0.1f);
    EXPECT_EQ(council()->leaderAnim->currentState(), "Kick");
    seconds(0.6f);
    EXPECT_TRUE(far->isDefeated());
    EXPECT_TRUE(council()->deputies.empty());
}

TEST_F(CouncilTest, AStrikeAtTheSideTheFighterStrikesAtIsNotFelt) {
    quietChamber();
    openToFight();
    // Set directly in place of a press on side 1. The hit's side is weighed against it: side 1 is
    // ignored, side 0 is felt.
    council()->leaderIsThePuncher = 1;
    EXPECT_FALSE(council()->onPuched(1, false, true));
    EXPECT_TRUE(council()->onPuched(0, false, true));
}

TEST_F(CouncilTest, TheEndKnocksDownEveryStandingDeputy) {
    quietChamber();
    openToFight();
    // Keeps its own pointers, since gameEnd empties the council's list before the deputies are
    // checked.
    std::vector<Deputy*> standing;
    for (int i = 0; i < 6; ++i) standing.push_back(standingDeputy(i % 2, 1.0f + 0.2f * static_cast<float>(i)));
    council()->gameEnd(false);
    EXPECT_TRUE(council()->deputies.empty());
    for (Deputy* deputy : standing) EXPECT_TRUE(deputy->isDefeated());
}

TEST_F(CouncilTest, TheBotAtFullSkillPassesTheLawByTapsWhileDeputiesCome) {
    level()["waitMin"] = 1.0f;
    level()["waitMax"] = 2.0f;
    openToFight();
    auto* bot = find("Council")->addComponent<LawBot>(script(), 1.0f);
    // Stops after 2700 frames, which is 45 s at 60 frames a second, so a bot that gets stuck
    // cannot hang the test.
    for (int i = 0; i < 60 * 45 && !council()->hasEnded(); ++i) frames(1);
    EXPECT_TRUE(council()->hasEnded());
    EXPECT_EQ(council()->lawPromterCounter, 40) << "passed by taps, not by the clock";
    EXPECT_GT(bot->taps(), 39);
}

TEST_F(CouncilTest, TheBotDucksUnderAFlyingKick) {
    quietChamber();
    openToFight();
    auto* bot = find("Council")->addComponent<LawBot>(script(), 1.0f);
    Deputy* kicker = LawScreenParts::deputy(*council()->deputySpawnTransfoms[0], 0);
    // With a run of 2 s the leap starts at 1 s and the kick lands at 1.4 s, so a look at 1.8 s
    // comes after the kick and before the run is over.
    kicker->init(0, 2.0f);
    kicker->isKicker = true;
    council()->deputies.emplace_back(kicker);
    // The kick lands 0.4 s into the leap, which starts half way (1 s); its punch comes later.
    seconds(1.8f);
    EXPECT_GE(bot->ducks(), 1);
    EXPECT_FALSE(council()->isPromterDown()) << "the kick flew over";
}

// Every label of the choice and of the fight, in each language.
TEST_F(CouncilTest, EveryTextFitsItsBoxInBothLanguages) {
    quietChamber();
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        Lang::setSuffix(language);
        // Loaded again for each language and left at the choice of a law, so the dialog and the
        // screen behind it are measured together; openToFight would close the dialog.
        load("Law");
        frames(2);
        seconds(7.5f);
        ASSERT_TRUE(exists("Canvas/LawSelectDialog"));
        engine::UiSystem::layoutNow();
        int measured = 0;
        for (const char* root : {"Canvas/LawSelectDialog", "Canvas/Screen"}) {
            for (engine::Text* label : find(root)->getComponentsInChildren<engine::Text>()) {
                if (label->text().empty()) continue;
                EXPECT_TRUE(textFits(*label)) << label->text();
                ++measured;
            }
        }
        // Without this floor the loop would also pass if it found no labels to measure.
        EXPECT_GT(measured, 20);
        EXPECT_EQ(text("Canvas/Screen/duckButton/LAW_DUCK"), Lang::json()["LAW_DUCK"][language].str());
    }
}

}  // namespace
}  // namespace vorn::test
