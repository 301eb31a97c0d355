/*
 * Plays the TV debate scene the way a player would, stepping frames, tapping buttons by their
 * canvas path and reading the live TV instance. Most tests call open() to get past the start
 * message, then quiet() to hold back the show's own questions, and raise chosen ones with ask().
 * They then compare health, each journalist's remaining energy and the clock with what the level's
 * settings promise. Several write the show's counters directly to reach an ending within one
 * frame.
 */
#include "minigames/tv/tv_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "campaign/events/event_start.h"
#include "campaign/map/map.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "minigames/tv/tv.h"
#include "minigames/tv/tv_bot.h"
#include "minigames/tv/tv_item.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/score_utils.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

// Whether this path exists is how the tests tell that the start message is up.
constexpr const char* kOk = "Canvas/MessageDialog/insideBgr/buttons/okButton";
constexpr const char* kReturn = "Canvas/EventFinishDialog/insideBgr/returnButton";

class TvScreenTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        // The scene has to be registered before a test can load "TV" by name.
        TvScreen::registerScene();
        VornRules::isInitialized = true;
        // With this flag set, opening the show passes a day. The retry test clears it before it
        // calls open().
        Map::canMiniGameRevive = true;
    }

    static TV* tv() { return TV::instance.get(); }

    // Through the splash and the camera moves to the start message, then on air.
    void open() {
        load("TV");
        // Polls for up to 1200 frames, since the message appears only after the splash and the
        // camera moves. The loop stops at the first frame that has the button.
        for (int i = 0; i < 60 * 20 && !exists(kOk); ++i) frames(1);
        ASSERT_TRUE(exists(kOk)) << "the start message";
        EXPECT_FALSE(tv()->isRunning()) << "stopped until the message is closed";
        tap(kOk);
        seconds(0.4f);
        ASSERT_TRUE(tv()->isRunning());
    }

    static std::string answerPath(int index) { return "Canvas/Screen/answersRoot/answerButton" + std::to_string(index); }

    // Waits for the next question (false when none comes).
    static TVitem* nextQuestion() {
        // A live question that is already up is returned before any frame passes. After 300 frames
        // without one the result is null, which the caller has to check.
        for (int i = 0; i < 60 * 5; ++i) {
            for (const auto& item : tv()->allItems) {
                if (item && item->live()) return item.get();
            }
            frames(1);
        }
        return nullptr;
    }

    // A question of journalist `j` showing `icon`, as the show raises one.
    static TVitem* ask(int j, int icon) {
        // The bubble hangs under its journalist's node, so the starting height of 1.5 is relative
        // to that node. The item also joins allItems, the list that nextQuestion() searches and
        // the blocking test counts.
        engine::GameObject* bubble = engine::GameObject::create("TVitem", tv()->jurnalNodes[static_cast<size_t>(j)].get());
        auto* item = bubble->addComponent<TVitem>();
        item->init(j, {0, 1.5f, 0}, icon);
        tv()->allItems.push_back(item);
        return item;
    }

    // No questions of the show's own meanwhile.
    static void quiet() { tv()->nextItemDuration = 1000; }
};

TEST_F(TvScreenTest, JoiningTheDebateEventOpensTheStudio) {
    // The waits after this leave time for the dialog to open and, once joined, for the scene to
    // change.
    EventStart::ask(CampaignEvent::Tv);
    seconds(0.5f);
    tap("Canvas/EventDialog/insideBgr/joinButton");
    seconds(0.6f);
    EXPECT_EQ(scene(), "TV");
    ASSERT_NE(tv(), nullptr);
    EXPECT_FALSE(tv()->isRunning());
}

// The opening flight shows the studio before the show: the leader and every journalist in view
// through both shots, and a line on what to do until the start message says it again.
TEST_F(TvScreenTest, TheOpeningShowsTheWholeStudioAndSaysWhatToDo) {
    load("TV");
    // The camera may be gone or switched off, so both are checked. The final loop needs this too,
    // because the camera is used through the same pointer below.
    const auto flying = [] { return tv()->startCamera && tv()->startCamera->gameObject().activeSelf(); };
    for (int i = 0; i < 60 * 10 && !flying(); ++i) frames(1);
    ASSERT_TRUE(flying()) << "the start camera takes over after the splash";
    EXPECT_EQ(text("Canvas/Screen/introHint/TV_INTRO_HINT"), Lang::text("TV_INTRO_HINT"));
    const auto inView = [](engine::Vector3 at) {
        // A point behind the camera can still project inside the screen's width and height, so a
        // positive depth is required as well.
        const engine::Vector3 p = tv()->startCamera->worldToScreenPoint(at);
        return p.z > 0 && p.x >= 0 && p.x <= kWidth && p.y >= 0 && p.y <= kHeight;
    };
    // Node positions lie at the feet, so the check looks 1.6 higher, where the face has to be
    // visible.
    const engine::Vector3 head{0, 1.6f, 0};
    // Each shot lasts 4 s: the start and the end of both.
    float flown = 0.0f;
    // The times sit 0.2 s on either side of the cut at 4 s, so no sample falls on the change of
    // shot.
    for (float at : {0.0f, 3.8f, 4.2f, 7.8f}) {
        SCOPED_TRACE("after " + std::to_string(at) + " s of the flight");
        // The list holds times since the start, while seconds() advances by a span. The steps are
        // therefore 0, 3.8, 0.4 and 3.6 s.
        seconds(at - flown);
        flown = at;
        ASSERT_TRUE(flying());
        EXPECT_TRUE(inView(tv()->leaderTransform->transform().position() + head)) << "the leader";
        for (int j = 0; j < TV::kJournalists; ++j) {
            EXPECT_TRUE(inView(tv()->jurnalNodes[static_cast<size_t>(j)]->transform().position() + head)) << "journalist " << j;
        }
    }
    for (int i = 0; i < 60 * 10 && !exists(kOk); ++i) frames(1);
    ASSERT_TRUE(exists(kOk));
    EXPECT_FALSE(exists("Canvas/Screen/introHint")) << "the start message takes over";
}

TEST_F(TvScreenTest, AQuickAnswerIsWorthTheMostAndAHalfRisenOneHalf) {
    open();
    quiet();
    // The expected scores come from the loaded level, so a change to its numbers does not break
    // the test.
    const float inc = tv()->levelJson.itemVoteInc;
    ask(0, 0);
    frames(1);
    tap(answerPath(0));
    // The bubble has already risen a little when the tap lands, so the score may fall just short
    // of the full value. The 5 % margin covers that.
    EXPECT_NEAR(tv()->health(), inc, inc * 0.05f) << "answered at once";
    // A right answer uses up one of the questions that journalist has left.
    EXPECT_EQ(tv()->jurnalEnergy[0], tv()->levelJson.questionCount - 1);
    EXPECT_EQ(tv()->findLive(0), nullptr);

    // Clears the first answer's gain so that the second one is measured alone.
    tv()->setHealth(0);
    // The bubble starts at 1.5 and the loop waits until it reaches 2.75. Half of the way to 4 is
    // left there, so the answer earns half of inc. It may overshoot by part of a frame, hence the
    // margin below.
    TVitem* second = ask(1, 2);
    while (second->transform().position().y < 2.75f) frames(1);
    tap(answerPath(2));
    EXPECT_NEAR(tv()->health(), inc / 2, inc * 0.06f) << "answered halfway up";
}

TEST_F(TvScreenTest, AWrongPressAndAMissedQuestionCostWhatTheyShould) {
    open();
    quiet();
    const float dec = tv()->levelJson.itemVoteDec;
    tv()->setHealth(50);
    // No question has been raised yet, so a press on any icon is wrong.
    tap(answerPath(3));
    EXPECT_FLOAT_EQ(tv()->health(), 50 - dec) << "no question shows that icon";
    EXPECT_NE(tv()->leaderTransform->findChild("ThrownItem"), nullptr) << "something flies at the leader";

    // Health goes back to 50 so that the cost of the missed question is counted from a known
    // value.
    tv()->setHealth(50);
    TVitem* missed = ask(2, 1);
    // The bubble is given 3.1 s with no answer. The expiry alone takes 50 down to 45, and the item
    // still exists then because it has yet to drop.
    seconds(3.1f);
    EXPECT_TRUE(missed->expired());
    EXPECT_FLOAT_EQ(tv()->health(), 45) << "5 when it expires";
    // From here two separate costs of dec follow: one for pressing the icon of an expired
    // question, one when the question lands on the leader 0.6 s later. Health goes 45, 45 - dec,
    // 45 - 2 * dec.
    const float beforePress = tv()->health();
    tap(answerPath(1));
    EXPECT_FLOAT_EQ(tv()->health(), beforePress - dec) << "an expired question cannot be answered";
    seconds(0.6f);
    EXPECT_FLOAT_EQ(tv()->health(), beforePress - 2 * dec) << "and it drops on the leader";
    EXPECT_EQ(tv()->jurnalEnergy[2], tv()->levelJson.questionCount) << "unanswered: the journalist keeps it";
}

TEST_F(TvScreenTest, AnIconTwoJournalistsAskedAnswersTheOlderOnly) {
    open();
    quiet();
    ask(0, 4);
    // The two frames give the first question a head start, which makes it clearly the older of the
    // two.
    frames(2);
    // Kept as a handle rather than a plain pointer, so the test can first check that the item
    // survived the tap and only then ask whether it is live.
    engine::Handle<TVitem> newerHandle(ask(3, 4));
    tap(answerPath(4));
    EXPECT_EQ(tv()->jurnalEnergy[0], tv()->levelJson.questionCount - 1);
    EXPECT_EQ(tv()->jurnalEnergy[3], tv()->levelJson.questionCount);
    ASSERT_TRUE(newerHandle);
    EXPECT_TRUE(newerHandle->live());
}

TEST_F(TvScreenTest, APendingQuestionBlocksItsJournalist) {
    open();
    quiet();
    // With the others out of questions, journalist 0 is the only one who could ask, and he already
    // has a question up.
    for (int j = 1; j < TV::kJournalists; ++j) tv()->jurnalEnergy[static_cast<size_t>(j)] = 0;
    ask(0, 0);
    const size_t before = tv()->allItems.size();
    // A negative wait makes the next question due in the very next frame. Nobody is free to raise
    // it, so the list must keep its size.
    tv()->nextItemDuration = -0.01f;
    frames(1);
    EXPECT_EQ(tv()->allItems.size(), before) << "journalist 0 still waits for an answer";
}

TEST_F(TvScreenTest, OwnIdeologyQuestionsAnswerThemselves) {
    open();
    // Each icon on offer is made one of the player's own ideologies, so the test does not depend
    // on which icons the show picked. This has to follow open(), since the choice is read from the
    // running show.
    for (size_t k = 0; k < tv()->selectedSprites.size(); ++k) {
        CurrentGame::setPolitics("ideology", static_cast<int>(k), JsonNode(tv()->selectedSprites[k].id));
    }
    quiet();
    ask(1, 5);
    // No button is tapped in this time, so any gain in health comes from the question answering
    // itself.
    seconds(1.1f);
    EXPECT_GT(tv()->health(), 0.0f) << "answered without a press";
    EXPECT_EQ(tv()->jurnalEnergy[1], tv()->levelJson.questionCount - 1);
}

TEST_F(TvScreenTest, TheShowEndsOnceWhenTimeAndQuestionsRunOutInOneFrameAndSettlesEveryCity) {
    // Read before open(), because opening the show is what spends the day.
    const int daysBefore = Calendar::daysLeft();
    open();
    EXPECT_EQ(Calendar::daysLeft(), daysBefore - 1) << "a TV show takes a day";
    tv()->setHealth(80);
    // Share and summary lines are read after the show has opened, so the comparisons at the end
    // see only what the settlement changed.
    const float national = share("");
    const int lines = summaryLines();
    // Sets up both endings for the same frame: no journalist has a question left while the next
    // one is due, and the clock holds less than one frame of time. The show must still end a
    // single time.
    for (int& energy : tv()->jurnalEnergy) energy = 0;
    tv()->nextItemDuration = -0.01f;
    tv()->mTime = 0.001f;
    frames(1);
    EXPECT_TRUE(tv()->hasEnded());
    EXPECT_TRUE(exists("Canvas/Screen/finishPanel"));
    seconds(5.5f);
    // Counts by name among the canvas's children, because a lookup by path could not tell one
    // dialog from two.
    int dialogs = 0;
    for (engine::GameObject* child : engine::GameObject::find("Canvas")->children()) {
        if (child->name() == "EventFinishDialog") ++dialogs;
    }
    EXPECT_EQ(dialogs, 1);
    tap(kReturn);
    // The second press must not settle again: the summary grows by exactly one line and a single
    // result is reported.
    tap(kReturn);
    seconds(1.0f);
    EXPECT_EQ(scene(), "HQ");
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_GT(share(""), national) << "80 % moves every city";
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_tv_success"});
}

TEST_F(TvScreenTest, ARetriedShowPassesNoSecondDay) {
    Map::canMiniGameRevive = false;
    const int daysBefore = Calendar::daysLeft();
    open();
    EXPECT_EQ(Calendar::daysLeft(), daysBefore);
}

TEST_F(TvScreenTest, JournalistsDropOutAndTheShowEndsBeforeItsTime) {
    open();
    quiet();
    // One question each, so a single right answer puts a journalist out of the show.
    for (int j = 0; j < TV::kJournalists; ++j) tv()->jurnalEnergy[static_cast<size_t>(j)] = 1;
    for (int j = 0; j < TV::kJournalists; ++j) {
        // Each journalist asks about a different icon, so every tap can answer only the question
        // just raised.
        ask(j, j);
        tap(answerPath(j));
    }
    seconds(0.8f);
    // The fall is an animation on the journalist's parent node. After 0.8 s it must have turned by
    // 90 degrees about x.
    EXPECT_NEAR(tv()->jurnalNodes[0]->parent()->transform().localEulerAngles().x, 90, 1) << "the desk falls";
    // The next question falls due and no journalist is left to ask it, which ends the show.
    tv()->nextItemDuration = -0.01f;
    frames(1);
    EXPECT_TRUE(tv()->hasEnded());
    // More than 10 s remain on the clock, so time running out cannot be what ended it.
    EXPECT_GT(tv()->showTime(), 10.0f);
}

TEST_F(TvScreenTest, ContentWithFewIconsShowsOnlyTheButtonsItHas) {
    // Edits a deep copy and hands it back before open(), so the show picks its icons from the
    // shortened list.
    JsonNode content = ContentsData::json().deepCopy();
    JsonNode icons = JsonNode::array();
    for (const char* name : {"adalet", "cevre", "egitim"}) icons.add(JsonNode(name));
    content["ideology"].add("icons", icons);
    ContentsData::setJson(content);
    open();
    EXPECT_EQ(tv()->selectedSprites.size(), 3u);
    EXPECT_TRUE(exists(answerPath(2)));
    EXPECT_FALSE(exists(answerPath(3)));
    // quiet() is left out here because the test needs a question that the show itself chooses.
    TVitem* question = nextQuestion();
    ASSERT_NE(question, nullptr);
    EXPECT_LT(question->selectedItemId, 3) << "questions ask only about icons there are";
}

TEST_F(TvScreenTest, PauseOpensTheSettingsWithTheWayOutToTheHeadquarters) {
    open();
    tap("Canvas/Screen/settingsButton");
    seconds(0.5f);
    EXPECT_TRUE(exists("Canvas/SettingsDialog/insideBgr/buttons/homeButton"));
    // Compared for exact equality: not even one frame may come off the clock while the settings
    // are open.
    const float left = tv()->showTime();
    seconds(1.0f);
    EXPECT_EQ(tv()->showTime(), left) << "the show stands still meanwhile";
}

TEST_F(TvScreenTest, TheScreensTextsFitTheirBoxesInBothLanguages) {
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        // Set before the scene loads, so its labels are built in the language under test.
        Lang::setSuffix(language);
        load("TV");
        frames(2);
        // The panel is hidden until the show ends, so it is looked up with inactive objects
        // included and switched on before its text is measured.
        engine::GameObject::find("Canvas/Screen/finishPanel", true)->setActive(true);
        // Brings the boxes up to date at once. The sizes read below would otherwise miss the panel
        // that was just switched on.
        engine::UiSystem::layoutNow();
        for (const char* path : {"Canvas/Screen/finishPanel/TV_SHOW_OVER", "Canvas/Screen/vornTvSplash/TV_SPLASH",
                                 "Canvas/Screen/hudShowTime/showTimeText", "Canvas/Screen/hudHealth/hudHealthText"}) {
            auto* label = engine::GameObject::find(path)->getComponent<engine::Text>();
            const engine::Vector2 box = engine::UiFactory::rect(label->gameObject()).rect().size();
            EXPECT_LE(label->preferredWidth(), box.x) << path;
            // The height is asked for at the box's own width, so lines that wrap are counted.
            EXPECT_LE(label->preferredHeight(box.x), box.y) << path;
        }
        // The opening's hint wraps: its lines fit the panel's height.
        auto* hint = engine::GameObject::find("Canvas/Screen/introHint/TV_INTRO_HINT")->getComponent<engine::Text>();
        const engine::Vector2 hintBox = engine::UiFactory::rect(hint->gameObject()).rect().size();
        EXPECT_LE(hint->preferredHeight(hintBox.x), hintBox.y);
        EXPECT_EQ(text("Canvas/Screen/finishPanel/TV_SHOW_OVER"), Lang::json()["TV_SHOW_OVER"][language].str());
    }
}

TEST_F(TvScreenTest, TheBotAtFullSkillGainsAndAtLowSkillLoses) {
    open();
    engine::GameObject::create("Bot")->addComponent<TvBot>(script(), 1.0f);
    // The limit is 4200 frames, so a show that never ends fails the assertion below instead of
    // hanging the run.
    for (int i = 0; i < 60 * 70 && !tv()->hasEnded(); ++i) frames(1);
    ASSERT_TRUE(tv()->hasEnded());
    const float skilled = tv()->health();
    EXPECT_GT(skilled, 50.0f);

    // Opens a second show for the weaker bot. The first result was copied into skilled beforehand,
    // as tv() now refers to the new show.
    open();
    engine::GameObject::create("Bot")->addComponent<TvBot>(script(), 0.2f);
    for (int i = 0; i < 60 * 70 && !tv()->hasEnded(); ++i) frames(1);
    ASSERT_TRUE(tv()->hasEnded());
    EXPECT_LT(tv()->health(), skilled);
}

}  // namespace
}  // namespace vorn::test
