/*
 * Plays the rally scene from the start message to the return to the map, using taps on canvas
 * paths, direct access to MitingManager, or a MitingBot. The fixture sets the city and a budget,
 * open() loads the scene and closes the message, and waitForButtons() with answerSet() then
 * alternate until the rally is over. A press uses up the next unanswered icon whether it is right
 * or wrong; health counts the right ones, while happiness moves both ways and drives the crowd.
 * Content, garage and window size are set before open(), because the scene is built from them.
 */
#include "minigames/rally/miting_screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "campaign/events/event_start.h"
#include "campaign/map/map.h"
#include "core/startup/vorn_rules.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "minigames/rally/miting_bot.h"
#include "minigames/rally/miting_manager.h"
#include "minigames/rally/promter_button.h"
#include "minigames/rally/promter_item.h"
#include "minigames/rally/secmen.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/score_utils.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

constexpr const char* kOk = "Canvas/MessageDialog/insideBgr/buttons/okButton";
constexpr const char* kReturn = "Canvas/EventFinishDialog/insideBgr/returnButton";

class MitingScreenTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // Sound folders are registrations, kept for the whole process like the game program's.
        static const bool soundsAdded = [] {
            engine::AudioClip::addResourceFolder(std::string(VORN_SOURCE_DIR) + "/content/assets");
            return true;
        }();
        (void)soundsAdded;
        MitingScreen::registerScene();
        VornRules::isInitialized = true;
        Map::selectedCity = "ADANA";
        Map::canMiniGameRevive = true;
        // Enough for the three hints of one set, 1 + 2 + 3 = 6, which leaves 4. Tests that need
        // another amount set it again.
        CurrentGame::setBudget(10);
    }

    // Can be called repeatedly in one test; each call loads the scene afresh, so manager() must be
    // fetched again rather than kept from before.
    void open() {
        load("Meeting");
        frames(2);
        ASSERT_NE(manager(), nullptr);
        ASSERT_TRUE(exists(kOk)) << "the start message";
        tap(kOk);
        seconds(0.5f);
    }

    static MitingManager* manager() { return MitingManager::instance.get(); }
    // Buttons are named by itemId, an index into selectedSprites, so four sprites give the buttons
    // 0 to 3.
    static std::string buttonPath(int itemId) {
        return "Canvas/Screen/promterButtonRoot/PromterButton" + std::to_string(itemId);
    }

    // Steps until the answer row is up and still (false when the rally ends first).
    static bool waitForButtons() {
        // Bounded at 1800 frames, and the manager is tested on each pass, so a rally that ends or
        // a scene that goes away stops the wait instead of crashing it.
        for (int i = 0; i < 60 * 30 && manager() && !manager()->isOver(); ++i) {
            if (manager()->promterButtonsState) {
                // The state flag is set before the row has come to rest; a tap on a button still
                // moving could miss it.
                seconds(0.35f);
                return true;
            }
            frames(1);
        }
        return false;
    }

    // Answers the shown set, pressing a wrong button for the icons whose place is in `wrong`.
    void answerSet(const std::vector<int>& wrong = {}) {
        int place = 0;
        // The next icon is looked up again after each tap. A wrong press also marks its icon as
        // checked, so the loop advances and ends either way.
        while (PromterItem* item = manager()->firstUnanswered()) {
            const bool miss = std::find(wrong.begin(), wrong.end(), place) != wrong.end();
            // A miss presses the neighbouring id and wraps at the end: with ten sprites, icon 9 is
            // answered with 0. At least two sprites are needed, since with one the neighbour is
            // the right button itself.
            const int target = miss ? (item->itemId + 1) % static_cast<int>(manager()->selectedSprites.size()) : item->itemId;
            tap(buttonPath(target));
            ++place;
        }
        // Gives the answered row time to go before playAll() looks at the state flag again for the
        // next set.
        seconds(0.6f);
    }

    // Misses fall on the first icons of the first set alone: playAll(2) gets places 0 and 1 wrong
    // and answers the later sets in full.
    void playAll(int wrongInFirstSet = 0) {
        bool first = true;
        while (waitForButtons()) {
            std::vector<int> wrong;
            for (int i = 0; first && i < wrongInFirstSet; ++i) wrong.push_back(i);
            answerSet(wrong);
            first = false;
        }
    }

    // Reads a voter by its place in the crowd without a range check; the scene creates 200 of
    // them, so the index has to stay below that.
    static int voterState(int index) {
        return manager()->secmenRoot->children()[static_cast<size_t>(index)]->getComponent<Secmen>()->animState;
    }
};

TEST_F(MitingScreenTest, ARallyAnsweredRightByTapsEndsAtAHundredAndSettlesOnce) {
    open();
    EXPECT_EQ(manager()->selectedSprites.size(), 10u);
    EXPECT_EQ(manager()->totalItemCount, 12) << "the first level: sets of 3, 4 and 5";
    EXPECT_EQ(text("Canvas/Screen/hudHealth/hudHealthText"), "%0.00");
    const float before = share("ADANA");
    const int lines = summaryLines();
    playAll();
    EXPECT_EQ(manager()->rightAnswers(), 12);
    // Compared exactly, not approximately: twelve shares of 8.33 must fill the bar completely.
    EXPECT_EQ(manager()->health(), 100.0f);
    EXPECT_EQ(text("Canvas/Screen/hudHealth/hudHealthText"), "%100.00");
    EXPECT_FALSE(exists("Canvas/EventFinishDialog")) << "the song plays for 7 s first";
    seconds(7.5f);
    ASSERT_TRUE(exists("Canvas/EventFinishDialog"));
    EXPECT_EQ(text("Canvas/EventFinishDialog/insideBgr/successArea/successText"),
              Lang::text("EVENT_SUCCESS_PERCENT", {100.0f}));
    tap(kReturn);
    // The repeated tap checks that leaving settles once: one more summary line, one reported event
    // and a city count of 1.
    tap(kReturn);
    seconds(1.0f);
    EXPECT_EQ(scene(), "Map");
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_GT(share("ADANA"), before);
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_meeting_success"});
    EXPECT_EQ(ScoreUtils::scoresData()["meetingPerfect"].n(), 1.0f) << "level 0 + 1";
    EXPECT_EQ(CurrentGame::getCityEvents("ADANA", "meeting")["count"].i(), 1);
}

TEST_F(MitingScreenTest, TheCrowdAndAnswerSoundsHaveTheirClips) {
    open();
    const std::pair<const char*, engine::Handle<VornAudioSource>> sounds[] = {
        {"booh", manager()->boohSound},
        {"support", manager()->supportSound},
        {"trueAnswer", manager()->trueAnswerSound},
        {"falseAnswer", manager()->falseAnswerSound},
    };
    for (const auto& [name, sound] : sounds) {
        ASSERT_TRUE(sound) << name;
        // A source can exist without a clip, so the clip is asserted before its name and length
        // are read.
        ASSERT_TRUE(sound->clip()) << name;
        EXPECT_EQ(sound->clip()->name(), std::string("sounds/") + name);
        EXPECT_GT(sound->clip()->length(), 0.2f) << name;
        EXPECT_LT(sound->clip()->length(), 3.5f) << name;
    }
}

TEST_F(MitingScreenTest, JoiningTheRallyEventOpensTheSquareOnTheSelectedCity) {
    CurrentGame::setBudget(1000);
    // Goes in through the event dialog instead of open(), so it covers the step from the map to
    // the scene and the city's name in the message.
    EventStart::ask(CampaignEvent::Meeting);
    seconds(0.5f);
    tap("Canvas/EventDialog/insideBgr/joinButton");
    seconds(0.6f);
    EXPECT_EQ(scene(), "Meeting");
    ASSERT_NE(manager(), nullptr);
    EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/messageText"), Lang::text("MEETING_START_MESSAGE", {"ADANA"}));
    EXPECT_TRUE(Map::canMiniGameRevive);
}

TEST_F(MitingScreenTest, AVideoRetryPlaysTheRallyAgainWithoutSettlingAndOffersNoSecondVideo) {
    startAds();
    open();
    const int lines = summaryLines();
    playAll(2);
    seconds(7.5f);
    tap("Canvas/EventFinishDialog/insideBgr/reviveButton");
    watchVideo();
    seconds(0.5f);
    EXPECT_EQ(scene(), "Meeting");
    // Taking the video reloads the scene but writes no result. The line is added after the second
    // run, which makes one line for the two runs together.
    EXPECT_EQ(summaryLines(), lines) << "nothing settled";
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_meeting_restart_video"});
    frames(2);
    // The restarted scene shows its start message again. It is closed here directly because open()
    // would load yet another scene.
    tap(kOk);
    seconds(0.5f);
    EXPECT_EQ(manager()->health(), 0.0f) << "the new run starts from the beginning";
    playAll();
    seconds(7.5f);
    EXPECT_FALSE(exists("Canvas/EventFinishDialog/insideBgr/reviveButton"));
    tap(kReturn);
    seconds(1.0f);
    EXPECT_EQ(summaryLines(), lines + 1);
}

TEST_F(MitingScreenTest, AWrongPressCoolsTheCrowdAndLeavesTheBarWhereItWas) {
    open();
    ASSERT_TRUE(waitForButtons());
    PromterItem* first = manager()->firstUnanswered();
    ASSERT_NE(first, nullptr);
    const float unit = manager()->itemUnit;
    tap(buttonPath((first->itemId + 1) % 10));
    EXPECT_EQ(manager()->health(), 0.0f);
    // The mood starts at 50 and a miss takes one share off: with 12 icons that is 8.33, leaving
    // 41.67. The right answer below brings it back to 50, while health never went under 0.
    EXPECT_FLOAT_EQ(manager()->happiness(), 50 - unit);
    EXPECT_TRUE(first->isChecked) << "a miss uses up the icon";
    engine::GameObject* loss = engine::GameObject::find("Canvas/Screen/lossText");
    ASSERT_NE(loss, nullptr) << "the floating loss above the row";
    EXPECT_EQ(loss->getComponent<engine::Text>()->text(), "%8.33");
    // The missed icon is already used up, so this lookup returns the second one of the set.
    tap(buttonPath(manager()->firstUnanswered()->itemId));
    EXPECT_FLOAT_EQ(manager()->health(), unit);
    EXPECT_FLOAT_EQ(manager()->happiness(), 50.0f);
    seconds(2.5f);
    EXPECT_EQ(engine::GameObject::find("Canvas/Screen/lossText"), nullptr) << "gone once risen";
}

TEST_F(MitingScreenTest, OneMissedIconLeavesTheRallyBelowAHundredAndWritesItsLine) {
    open();
    playAll(1);
    EXPECT_EQ(manager()->rightAnswers(), 11);
    // Eleven of twelve shares make 91.67.
    EXPECT_NEAR(manager()->health(), 1100.0f / 12, 0.01f);
    seconds(7.5f);
    tap(kReturn);
    seconds(1.0f);
    // The perfect score is an entry of its own and must be absent after a single miss, though the
    // rally is still reported as a success.
    EXPECT_FALSE(ScoreUtils::scoresData().HasField("meetingPerfect"));
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_meeting_success"});
}

TEST_F(MitingScreenTest, APressAfterTheLastIconOfASetDoesNotEndTheNextSet) {
    open();
    ASSERT_TRUE(waitForButtons());
    while (PromterItem* item = manager()->firstUnanswered()) tap(buttonPath(item->itemId));
    // At this point firstUnanswered() has nothing to give, and the press must neither add a right
    // answer nor carry over into the set that follows.
    tap(buttonPath(0));  // nothing left to answer: a miss
    EXPECT_EQ(manager()->rightAnswers(), 3);
    seconds(1.5f);
    EXPECT_EQ(manager()->currentSetId, 1);
    // The first set had 3 icons and each set grows by one.
    EXPECT_EQ(manager()->itemCountPerSet, 4);
    EXPECT_FALSE(manager()->isOver());
}

TEST_F(MitingScreenTest, HintsCostOneTwoThreeAndAnswerTheNextIcon) {
    open();
    ASSERT_TRUE(waitForButtons());
    EXPECT_EQ(text("Canvas/Screen/hintButton/hintButtonText"), "1");
    // The first set holds three icons, so three hints answer it completely. After each one the
    // label shows the price of the next, not the one just paid.
    for (int paid = 1; paid <= 3 && manager()->firstUnanswered(); ++paid) {
        tap("Canvas/Screen/hintButton");
        EXPECT_EQ(manager()->rightAnswers(), paid);
        EXPECT_EQ(text("Canvas/Screen/hintButton/hintButtonText"), std::to_string(paid + 1));
    }
    EXPECT_EQ(CurrentGame::budget(), 10 - 1 - 2 - 3);
}

TEST_F(MitingScreenTest, AHintBeyondTheBudgetAsksForMoneyAndChangesNothing) {
    // Replaces the fixture's budget before the scene opens, leaving even the first hint, at a
    // price of 1, out of reach.
    CurrentGame::setBudget(0);
    open();
    ASSERT_TRUE(waitForButtons());
    tap("Canvas/Screen/hintButton");
    seconds(0.5f);
    EXPECT_EQ(manager()->rightAnswers(), 0);
    EXPECT_EQ(manager()->hintCost, 1);
    EXPECT_EQ(CurrentGame::budget(), 0);
    EXPECT_TRUE(exists("Canvas/MessageDialog")) << "NOT_ENOUGH_BUDGET";
}

TEST_F(MitingScreenTest, OwnIdeologyIconsAreAnsweredASecondApart) {
    open();
    // The party holds every ideology of the rally.
    for (size_t i = 0; i < manager()->selectedSprites.size(); ++i) {
        // Has to follow open(), because the rally picks its sprites on loading, and has to come
        // before the first row is up, so that the first icon already counts as the party's own.
        CurrentGame::setPolitics("ideology", static_cast<int>(i), JsonNode(manager()->selectedSprites[i].id));
    }
    for (int i = 0; i < 60 * 30 && !manager()->promterButtonsState; ++i) frames(1);
    ASSERT_TRUE(manager()->promterButtonsState);
    // The two waits bracket the one-second mark: no answer at 0.9 s, one at 1.1 s, and the second
    // by 2.1 s.
    seconds(0.9f);
    EXPECT_EQ(manager()->rightAnswers(), 0);
    seconds(0.2f);
    EXPECT_EQ(manager()->rightAnswers(), 1) << "1 s after the row comes up";
    seconds(1.0f);
    EXPECT_EQ(manager()->rightAnswers(), 2) << "and a second after each answer";
}

TEST_F(MitingScreenTest, TheCrowdFollowsTheMood) {
    open();
    ASSERT_TRUE(waitForButtons());
    manager()->setHappiness(5);
    seconds(1.05f);
    // A mood of 5 gives the range -1 to 0, and the voters all standing at -1 shows that its end is
    // exclusive.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(voterState(i), -1) << i;
    manager()->setHappiness(90);
    seconds(0.55f);
    // A mood of 90 allows the states 3 and 4. After this shorter wait just the first five voters
    // are checked.
    for (int i = 0; i < 5; ++i) EXPECT_GE(voterState(i), 3) << i;
    // Also holds when the source has no clip, in which case nothing could be playing.
    EXPECT_TRUE(manager()->supportSound->isPlaying() || !manager()->supportSound->clip());
}

TEST_F(MitingScreenTest, TheConvoyShowsTheGaragesBusesAndAtLeastOne) {
    for (int buses : {3, 0}) {
        // Written before open(), since the convoy is built from the garage as the scene loads.
        CurrentGame::json()["HQ"]["garage"]["bus"].add("count", buses);
        open();
        engine::GameObject* root = engine::GameObject::find("MitingRoot");
        ASSERT_NE(root, nullptr);
        // An empty garage still fields one bus: a count of 0 expects Bus1 and no Bus2, a count of
        // 3 expects Bus1 to Bus3 and no Bus4.
        const int expected = std::max(1, buses);
        for (int k = 1; k <= expected; ++k) EXPECT_NE(root->findChild("Bus" + std::to_string(k)), nullptr) << k;
        EXPECT_EQ(root->findChild("Bus" + std::to_string(expected + 1)), nullptr);
        EXPECT_NE(root->findChild("Bus1/RoofPlatform/Stand/Leader"), nullptr) << "the leader speaks from the first bus";
        EXPECT_EQ(manager()->secmenRoot->children().size(), 200u);
        // The crowd of 200 is there at once, while the ten under the second root are counted after
        // a little over a second.
        seconds(1.2f);
        EXPECT_EQ(manager()->secmenBayrakliRoot->children().size(), 10u);
    }
}

TEST_F(MitingScreenTest, EveryBusOfTheConvoyWearsThePartsBoughtInTheGarageAndTheLeaderStillStandsOnTheFirst) {
    // The node refers into the running game, so the slots changed in the loop below reach each
    // newly opened scene without being stored back.
    JsonNode bus = CurrentGame::HQ()["garage"].SetGetField("bus");
    bus.add("count", 2);
    for (const char* roof : {"bus.roof.flags", "bus.roof.stage"}) {
        SCOPED_TRACE(roof);
        bus.SetGetField("slots")["roof"] = roof;
        bus.SetGetField("slots")["engine"] = "bus.engine3";
        open();
        engine::GameObject* root = engine::GameObject::find("MitingRoot");
        ASSERT_NE(root, nullptr);
        for (const char* name : {"Bus1", "Bus2"}) {
            EXPECT_NE(root->findChild(std::string(name) + "/Parts/Roof/" + roof), nullptr) << name;
            EXPECT_NE(root->findChild(std::string(name) + "/Parts/Engine/bus.engine3"), nullptr) << name;
        }
        // The leader's path must hold with either roof part, because the parts hang under a
        // separate branch of the bus.
        EXPECT_NE(root->findChild("Bus1/RoofPlatform/Stand/Leader"), nullptr);
    }
}

TEST_F(MitingScreenTest, ContentWithFewIconsPlaysWithWhatItHas) {
    // Works on a deep copy, so the edits stay out of the content in use until setJson() puts them
    // in place.
    JsonNode content = ContentsData::json().deepCopy();
    JsonNode icons = JsonNode::array();
    for (const char* name : {"adalet", "cevre", "egitim", "saglik"}) icons.add(JsonNode(name));
    content["ideology"].add("icons", icons);
    ContentsData::setJson(content);
    open();
    EXPECT_EQ(manager()->selectedSprites.size(), 4u);
    EXPECT_FALSE(exists(buttonPath(4)));
    // The last set asks for five icons with four kinds to draw from, so a kind has to repeat for
    // the rally to reach its end.
    playAll();
    EXPECT_EQ(manager()->health(), 100.0f);

    content["ideology"].add("icons", JsonNode::array());
    ContentsData::setJson(content);
    open();
    seconds(5.0f);
    EXPECT_TRUE(manager()->isOver()) << "nothing to ask: the rally ends rather than waits";
}

TEST_F(MitingScreenTest, PauseHidesThePrompterUntilTheSettingsClose) {
    open();
    tap("Canvas/Screen/settingsButton");
    seconds(0.5f);
    EXPECT_TRUE(exists("Canvas/SettingsDialog"));
    EXPECT_FALSE(exists("Canvas/Screen/Promter"));
    // With scaled time at zero nothing in the rally advances, yet frames keep running, which is
    // what lets the dialog be closed below.
    EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the rally stands still meanwhile";
    tap("Canvas/SettingsDialog/insideBgr/buttons/backButton");
    seconds(0.5f);
    EXPECT_TRUE(exists("Canvas/Screen/Promter"));
}

TEST_F(MitingScreenTest, TheScreensTextsFitTheirBoxesInBothLanguages) {
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        Lang::setSuffix(language);
        open();
        for (const char* path : {"Canvas/Screen/hintButton/MEETING_HINT", "Canvas/Screen/hudHealth/hudHealthText",
                                 "Canvas/Screen/hintButton/hintButtonText"}) {
            auto* label = engine::GameObject::find(path)->getComponent<engine::Text>();
            const engine::Vector2 box = engine::UiFactory::rect(label->gameObject()).rect().size();
            EXPECT_LE(label->preferredWidth(), box.x) << path;
            // Height is measured at the box's own width, because a narrower box wraps the text
            // into more lines.
            EXPECT_LE(label->preferredHeight(box.x), box.y) << path;
        }
        EXPECT_EQ(text("Canvas/Screen/hintButton/MEETING_HINT"), Lang::json()["MEETING_HINT"][language].str());
    }
}

TEST_F(MitingScreenTest, TheSuccessBarLiesClearOfTheBudgetTheGearAndThePrompterAtEveryWindowShape) {
    const auto rectOf = [](const char* path) {
        engine::UiSystem::layoutNow();
        return engine::UiFactory::rect(*engine::GameObject::find(path)).screenRect();
    };
    const auto overlaps = [](const engine::Rect& a, const engine::Rect& b) {
        // Strict comparisons let edges touch: a bar ending at x = 300 does not overlap a neighbour
        // that starts there.
        return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
    };
    struct Size {
        int width, height;
    };
    // The screen size is shared by the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const Size before{engine::Renderer::screenWidth(), engine::Renderer::screenHeight()};
    for (const Size size : {Size{1280, 720}, Size{1920, 1080}, Size{2400, 1080}, Size{1440, 1080}}) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        engine::Renderer::setScreenSize(size.width, size.height);
        open();
        const engine::Rect bar = rectOf("Canvas/Screen/hudHealth");
        // A quarter of the window is the least width accepted, 320 pixels at 1280.
        EXPECT_GT(bar.width, 0.25f * static_cast<float>(size.width)) << "room for the fill to be read";
        for (const char* other : {"Canvas/Stocks/budgetArea", "Canvas/Screen/settingsButton", "Canvas/Screen/Promter"}) {
            EXPECT_FALSE(overlaps(bar, rectOf(other))) << other;
        }
    }
    engine::Renderer::setScreenSize(before.width, before.height);
}

TEST_F(MitingScreenTest, TheBotAtFullSkillAnswersEverythingAndAtHalfMissesAboutHalf) {
    open();
    auto* bot = engine::GameObject::create("Bot")->addComponent<MitingBot>(script(), 1.0f);
    for (int i = 0; i < 60 * 60 && !manager()->isOver(); ++i) frames(1);
    ASSERT_TRUE(manager()->isOver());
    EXPECT_EQ(manager()->health(), 100.0f);
    // One press for each of the 12 icons, so the full score involved no stray or repeated presses.
    EXPECT_EQ(bot->presses(), 12);

    int right = 0;
    int total = 0;
    // Three runs are added up because chance weighs heavily on a single one. With 12 icons a run
    // the total is 36, so 11 to 25 right answers pass.
    for (int run = 0; run < 3; ++run) {
        open();
        engine::GameObject::create("Bot")->addComponent<MitingBot>(script(), 0.5f);
        for (int i = 0; i < 60 * 60 && !manager()->isOver(); ++i) frames(1);
        ASSERT_TRUE(manager()->isOver());
        right += manager()->rightAnswers();
        total += manager()->totalItemCount;
    }
    EXPECT_GT(right, total * 0.3);
    EXPECT_LT(right, total * 0.7);
}

}  // namespace
}  // namespace vorn::test
