/*
 * Plays the two dialogs around a campaign event through taps and checks what they do to the game.
 * EventStart::ask opens the first one, where the player joins, flies, sends the vice or cancels;
 * an accepted answer takes the price, counts a mini-game or passes the day, and may load a scene.
 * EventFinish opens the second one with the result, which is settled into votes, a summary line
 * and a city event on return, or played again through a retry. VornRules::testMode and
 * Map::canMiniGameRevive are shared static flags that decide which buttons appear.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "campaign/events/event_dialog.h"
#include "campaign/events/event_finish.h"
#include "campaign/events/event_finish_dialog.h"
#include "campaign/events/event_start.h"
#include "campaign/map/map.h"
#include "campaign/text_fit.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/ui/image.h"
#include "engine/ui/path_input.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_factory.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {
namespace {

// Events take place in ADANA with a budget of 1000, so expected budgets are written as 1000 less a
// price.
class EventDialogsTest : public CampaignTest {
protected:
    void SetUp() override {
        CampaignTest::SetUp();
        Map::selectedCity = "ADANA";
        CurrentGame::setBudget(1000);
        // Test mode adds a panel for typing in a result, which the ordinary cases expect not to
        // see.
        VornRules::testMode = false;
    }
    void TearDown() override {
        // The flag is static and would outlive a case that switched it on.
        VornRules::testMode = false;
        CampaignTest::TearDown();
    }
    // A trip carries its own price instead of one from the miniGames data; the bus case therefore
    // expects 1000 - 20 = 980 before the day's own change.
    static JsonNode gotoCity() { return JsonNode::parse(R"({"price": 20, "currency": "budget"})").document.value(); }
    static bool shown(const std::string& path) { return find(path) != nullptr; }
    static std::string textOf(const std::string& path) { return text(path); }
};

TEST_F(EventDialogsTest, EachEventShowsItsButtonsAndJoinAnswersPlayAfterTheClosingAnimation) {
    struct Case {
        const char* event;
        bool plane;
        bool vice;
        const char* joinKey;
    };
    // One dialog with the plane, one with the vice and one with neither.
    const Case cases[] = {{"road", true, false, "EVENT_DIALOG_ROAD_BUTTON_TEXT"},
                          {"meeting", false, true, "EVENT_DIALOG_MEETING_BUTTON_TEXT"},
                          {"law", false, false, "EVENT_DIALOG_LAW_BUTTON_TEXT"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        int answers = 0;
        float value = -1;
        EventDialog::ask("GOTO_CITY_MESSAGE", c.event, [&](bool result, float success) {
            ++answers;
            EXPECT_TRUE(result);
            value = success;
        }, {"ADANA"});
        // The dialog stops the game clock as soon as it is asked for, and the clock must be back
        // at 1 once it has closed.
        EXPECT_EQ(engine::Time::timeScale(), 0.0f);
        seconds(0.5f);
        EXPECT_EQ(shown("Canvas/EventDialog/insideBgr/planeButton"), c.plane);
        EXPECT_EQ(shown("Canvas/EventDialog/insideBgr/viceButton"), c.vice);
        EXPECT_FALSE(shown("Canvas/EventDialog/insideBgr/simulatePanel"));
        EXPECT_EQ(textOf("Canvas/EventDialog/insideBgr/joinButton/joinText"), Lang::text(c.joinKey));
        EXPECT_EQ(textOf("Canvas/EventDialog/insideBgr/messageText"), Lang::text("GOTO_CITY_MESSAGE", {"ADANA"}));
        tap("Canvas/EventDialog/insideBgr/joinButton");
        // A second tap arrives while the dialog is closing; the count of answers below must still
        // be 1, or an event could be charged twice.
        tap("Canvas/EventDialog/insideBgr/joinButton");
        seconds(0.5f);
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(value, EventDialog::kPlay);
        EXPECT_FALSE(shown("Canvas/EventDialog"));
        EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    }
}

TEST_F(EventDialogsTest, ThePartyLogoShowsOnceDrawnAndNoBlankSquareStandsInForIt) {
    const auto drawn = std::make_shared<engine::Sprite>();
    // The missing logo comes first and the drawn one second. The image object must exist just in
    // the second pass, and not as an empty box in the first.
    for (const std::shared_ptr<engine::Sprite>& logo : {std::shared_ptr<engine::Sprite>(), drawn}) {
        SCOPED_TRACE(logo ? "drawn" : "not yet drawn");
        CurrentGame::partyLogo = logo;
        EventDialog::ask("GOTO_CITY_MESSAGE", "road", nullptr, {"ADANA"});
        seconds(0.5f);
        engine::GameObject* shownLogo = find("Canvas/EventDialog/insideBgr/logoImage");
        ASSERT_EQ(shownLogo != nullptr, logo != nullptr);
        if (shownLogo) EXPECT_EQ(shownLogo->getComponent<engine::Image>()->sprite, drawn);
        tap("Canvas/EventDialog/insideBgr/cancelButton");
        seconds(0.5f);
        // The old dialog has to be gone before the next pass, or its logo could be found in place
        // of the new one.
        ASSERT_FALSE(shown("Canvas/EventDialog"));
    }
    CurrentGame::partyLogo = nullptr;
}

// Opening the dialog commits the player to nothing: price and daily count belong to the answer, so
// after cancelling both are as before and the scene is unchanged.
TEST_F(EventDialogsTest, ACancelledRallyChargesAndCountsNothing) {
    EventStart::ask(CampaignEvent::Meeting);
    seconds(0.5f);
    tap("Canvas/EventDialog/insideBgr/cancelButton");
    seconds(0.5f);
    EXPECT_FALSE(shown("Canvas/EventDialog"));
    EXPECT_EQ(CurrentGame::budget(), 1000);
    EXPECT_EQ(CurrentGame::miniGamesPlayedThisDay(), 0);
    EXPECT_EQ(scene(), "HQ");
}

TEST_F(EventDialogsTest, JoiningARallyChargesItsPriceCountsItAndLoadsTheRally) {
    const int price = ContentsData::jsonMap()["miniGames"]["meeting"]["price"].i();
    EventStart::ask(CampaignEvent::Meeting);
    seconds(0.5f);
    tap("Canvas/EventDialog/insideBgr/joinButton");
    seconds(0.5f);
    EXPECT_EQ(CurrentGame::budget(), 1000 - price);
    EXPECT_EQ(CurrentGame::miniGamesPlayedThisDay(), 1);
    EXPECT_EQ(scene(), "Meeting");
}

// The scene's name is built from the city's road number, here 2 for ADANA, which gives Road2. The
// trip passes one day, so the budget falls by the price and also moves by the day's income and
// salaries.
TEST_F(EventDialogsTest, TakingTheBusPassesTheDayAndLoadsTheCitysRoad) {
    ASSERT_EQ(ContentsData::cities()["ADANA"]["road"].i(), 2);
    const int days = Calendar::daysLeft();
    // Read before the trip, while the game is still in the state from which the day will be
    // passed.
    const int dayChange = dayBudgetChange();
    EventStart::ask(CampaignEvent::Road, gotoCity());
    seconds(0.5f);
    tap("Canvas/EventDialog/insideBgr/joinButton");
    seconds(0.5f);
    EXPECT_EQ(Calendar::daysLeft(), days - 1);
    EXPECT_TRUE(Calendar::showSummaryFlag());
    EXPECT_EQ(CurrentGame::budget(), 980 + dayChange);
    EXPECT_EQ(scene(), "Road2");
}

// The refusal is shown over the open dialog, so the player can still choose another answer, and no
// price is taken.
TEST_F(EventDialogsTest, TheViceWithoutAViceRoomIsRefusedAndTheDialogStays) {
    ASSERT_EQ(CurrentGame::getRoomCount("yardimci"), 0);
    EventStart::ask(CampaignEvent::Penalty);
    seconds(0.5f);
    tap("Canvas/EventDialog/insideBgr/viceButton");
    seconds(0.5f);
    EXPECT_TRUE(shown("Canvas/MessageDialog"));
    EXPECT_EQ(textOf("Canvas/MessageDialog/insideBgr/messageText"), Lang::text("YOU_DONT_HAVE_VICE_PRESIDENT_YET"));
    EXPECT_TRUE(shown("Canvas/EventDialog"));
    EXPECT_EQ(CurrentGame::budget(), 1000);
}

// Sending the vice takes a room for him and a watched video. The rally is charged and counted
// once; the retry draws a new result but adds neither a price nor a second count.
TEST_F(EventDialogsTest, TheViceHoldsTheRallyAndARetryDrawsItsResultAnew) {
    bool placed = false;
    for (const JsonNode& floor : CurrentGame::HQ()["floors"]) {
        for (JsonNode slot : floor["slots"]) {
            if (!placed && slot["prefab"].str() == "empty") {
                // The loop variable shares its data with the game, so this assignment furnishes
                // the real room, as the count below confirms. The flag limits it to the first
                // empty slot.
                slot["prefab"] = "yardimci";
                placed = true;
            }
        }
    }
    ASSERT_EQ(CurrentGame::getRoomCount("yardimci"), 1);
    startAds();
    const int lines = summaryLines();
    const int price = ContentsData::jsonMap()["miniGames"]["meeting"]["price"].i();
    EventStart::ask(CampaignEvent::Meeting);
    seconds(0.5f);
    tap("Canvas/EventDialog/insideBgr/viceButton");
    watchVideo();
    seconds(0.8f);
    EXPECT_EQ(CurrentGame::budget(), 1000 - price);
    EXPECT_EQ(CurrentGame::miniGamesPlayedThisDay(), 1);
    // Kept to show that the retry really drew again and did not just reopen the dialog with the
    // old result.
    const std::string first = textOf("Canvas/EventFinishDialog/insideBgr/successArea/successText");
    tap("Canvas/EventFinishDialog/insideBgr/reviveButton");
    watchVideo();
    seconds(0.8f);
    ASSERT_TRUE(shown("Canvas/EventFinishDialog"));
    EXPECT_NE(textOf("Canvas/EventFinishDialog/insideBgr/successArea/successText"), first);
    EXPECT_FALSE(shown("Canvas/EventFinishDialog/insideBgr/reviveButton"));
    tap("Canvas/EventFinishDialog/insideBgr/returnButton");
    seconds(0.6f);
    // The first result is dropped without a success event; the retry is reported when its video
    // has been watched, and success once, on return.
    EXPECT_EQ(reported(), (std::vector<std::string>{"minigame_meeting_vice_restart_video", "minigame_meeting_vice_success"}));
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_EQ(CurrentGame::getCityEvents("ADANA", "meeting")["count"].i(), 1);
    EXPECT_EQ(CurrentGame::miniGamesPlayedThisDay(), 1);
}

// The video takes the place of the fare: the budget moves by the day's change alone, with no 20
// taken off as on the bus. The leader arrives at once, with no road to drive.
TEST_F(EventDialogsTest, TheFlightNeedsAWatchedVideoAndThenPassesTheDayWithoutCharging) {
    startAds();
    const int days = Calendar::daysLeft();
    const int dayChange = dayBudgetChange();
    EventStart::ask(CampaignEvent::Road, gotoCity());
    seconds(0.5f);
    tap("Canvas/EventDialog/insideBgr/planeButton");
    watchVideo();
    seconds(0.5f);
    EXPECT_FALSE(shown("Canvas/EventDialog"));
    EXPECT_EQ(CurrentGame::budget(), 1000 + dayChange);
    EXPECT_EQ(CurrentGame::city(), "ADANA");
    EXPECT_EQ(Calendar::daysLeft(), days - 1);
    EXPECT_TRUE(shown("Canvas/DaySummaryDialog"));
    EXPECT_GE(reportedScore("minigame_travel_plane_video"), 10.0f);
}

// A result typed in with the slider follows the same rules as a played one: the price is taken,
// the game is counted, and the votes and the city event are settled.
TEST_F(EventDialogsTest, TestModeTypesInAResultThatIsChargedAndSettled) {
    VornRules::testMode = true;
    const int price = ContentsData::jsonMap()["miniGames"]["penalty"]["price"].i();
    const float own = share("ADANA");
    EventStart::ask(CampaignEvent::Penalty);
    seconds(0.5f);
    ASSERT_TRUE(shown("Canvas/EventDialog/insideBgr/simulatePanel"));
    // Set on the component directly; the label must follow the value, so 80 reads as %80.
    find("Canvas/EventDialog/insideBgr/simulatePanel/slider")->getComponent<engine::Slider>()->setValue(80.0f);
    EXPECT_EQ(textOf("Canvas/EventDialog/insideBgr/simulatePanel/sliderText"), "%80");
    tap("Canvas/EventDialog/insideBgr/simulatePanel/simulateButton");
    seconds(0.5f);
    EXPECT_EQ(CurrentGame::budget(), 1000 - price);
    EXPECT_EQ(CurrentGame::miniGamesPlayedThisDay(), 1);
    EXPECT_GT(share("ADANA"), own);
    EXPECT_EQ(CurrentGame::getCityEvents("ADANA", "penalty")["count"].i(), 1);
}

// Settling must happen once even though the return button is tapped twice. A second settlement
// would show as another summary line or another reported event.
TEST_F(EventDialogsTest, TheFinishDialogSettlesOnceAndReturnsEvenWhenAnsweredTwice) {
    const float own = share("ADANA");
    const int lines = summaryLines();
    EventFinish::played(CampaignEvent::Meeting, 80.0f, 0);
    // Longer than the usual half second, so that the indicator has reached its place when its
    // position is compared.
    seconds(1.5f);
    EXPECT_EQ(textOf("Canvas/EventFinishDialog/insideBgr/successArea/successText"),
              Lang::text("EVENT_SUCCESS_PERCENT", {80.0f}));
    EXPECT_NEAR(find("Canvas/EventFinishDialog/insideBgr/successArea/successScale/successIndicator")
                    ->getComponent<engine::RectTransform>()
                    ->anchoredPosition()
                    .x,
                EventFinishDialog::indicatorX(80.0f), 0.5f);
    EXPECT_TRUE(shown("Canvas/EventFinishDialog/insideBgr/reviveButton"));
    tap("Canvas/EventFinishDialog/insideBgr/returnButton");
    tap("Canvas/EventFinishDialog/insideBgr/returnButton");
    seconds(0.5f);
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_GT(share("ADANA"), own);
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_meeting_success"});
    EXPECT_EQ(scene(), "Map");
}

// Retrying a rally throws the result away and loads the mini-game again, so no summary line is
// added and just the restart is reported. The retry also clears Map::canMiniGameRevive, and the
// second finish then offers no button and shows the closing message.
TEST_F(EventDialogsTest, ARetryIsOfferedOnceAndReloadsTheMiniGameWithoutSettling) {
    startAds();
    const int lines = summaryLines();
    EventFinish::played(CampaignEvent::Meeting, 30.0f, 0);
    seconds(0.5f);
    tap("Canvas/EventFinishDialog/insideBgr/reviveButton");
    watchVideo();
    seconds(0.5f);
    EXPECT_EQ(scene(), "Meeting");
    EXPECT_FALSE(Map::canMiniGameRevive);
    EXPECT_EQ(summaryLines(), lines);
    EXPECT_EQ(reported(), std::vector<std::string>{"minigame_meeting_restart_video"});

    // The retry has loaded another scene, and the next dialog needs a Canvas to open on.
    makeCanvas();
    EventFinish::played(CampaignEvent::Meeting, 30.0f, 0);
    seconds(0.5f);
    EXPECT_FALSE(shown("Canvas/EventFinishDialog/insideBgr/reviveButton"));
    EXPECT_EQ(textOf("Canvas/EventFinishDialog/insideBgr/messageArea/messageText"), Lang::text("EVENT_FINISH_FINISH"));
}

// Road messages exist in two forms, and the one ending in _REVIVE is used when a retry is on
// offer. With the flag cleared the plain form must appear, without the button.
TEST_F(EventDialogsTest, WithoutARetryTheRoadMessagesTurnIntoTheirPlainForms) {
    Map::canMiniGameRevive = false;
    // The callback carries the drive on after a retry, so a call here would mean that a retry was
    // granted although none was offered.
    EventFinish::roadStopped(RoadStop::Damaged, [] { FAIL() << "no retry was offered"; });
    seconds(0.5f);
    EXPECT_EQ(textOf("Canvas/EventFinishDialog/insideBgr/messageArea/messageText"), Lang::text("ROAD_DAMAGE_MESSAGE"));
    EXPECT_FALSE(shown("Canvas/EventFinishDialog/insideBgr/successArea"));
    tap("Canvas/EventFinishDialog/insideBgr/returnButton");
    seconds(0.5f);
    // A road that ends early still counts as a visit to the city.
    EXPECT_EQ(CurrentGame::getCityEvents("ADANA", "visit")["count"].i(), 1);
    EXPECT_EQ(scene(), "Map");

    makeCanvas();
    // This setting brings the retry back, and the message returns to its _REVIVE form along with
    // the button.
    ContentsData::commonParams()["infiniteViceRevive"] = true;
    EventFinish::roadStopped(RoadStop::TimeIsUp, nullptr);
    seconds(0.5f);
    EXPECT_TRUE(shown("Canvas/EventFinishDialog/insideBgr/reviveButton"));
    EXPECT_EQ(textOf("Canvas/EventFinishDialog/insideBgr/messageArea/messageText"),
              Lang::text("ROAD_TIME_IS_UP_MESSAGE_REVIVE"));
}

// Unlike a rally, the road is not loaded again: the callback runs once and the scene stays as it
// was, so the drive can continue from where it stopped.
TEST_F(EventDialogsTest, AVideoRetryOfTheRoadCarriesOnInPlace) {
    startAds();
    int carried = 0;
    EventFinish::roadStopped(RoadStop::TimeIsUp, [&] { ++carried; });
    seconds(0.5f);
    tap("Canvas/EventFinishDialog/insideBgr/reviveButton");
    watchVideo();
    seconds(0.5f);
    EXPECT_EQ(carried, 1);
    EXPECT_EQ(scene(), "HQ");
    EXPECT_FLOAT_EQ(reportedScore("minigame_travel_time_revive_video"), 0.0f);
}

// The advertising component is deliberately not started, so the tap cannot lead to a watched
// video. The retry must then stay unused, with the flag still set and the dialog open.
TEST_F(EventDialogsTest, AnUnwatchedVideoGrantsNothingAndTheDialogStays) {
    EventFinish::played(CampaignEvent::Board, 70.0f, 0);
    seconds(0.5f);
    EXPECT_TRUE(shown("Canvas/EventFinishDialog/insideBgr/successArea")) << "the board shows its score too";
    tap("Canvas/EventFinishDialog/insideBgr/reviveButton");
    seconds(0.5f);
    EXPECT_TRUE(shown("Canvas/EventFinishDialog"));
    EXPECT_TRUE(Map::canMiniGameRevive);
}

// Every text the player can read on a dialog, in its box.
void expectTextsFit(engine::GameObject& root) {
    root.visit(
        [](engine::GameObject& object) {
            if (auto* label = object.getComponent<engine::Text>()) {
                EXPECT_TRUE(textFits(*label)) << engine::PathInput::pathOf(&object) << ": " << label->text();
            }
        },
        false);
}

TEST_F(EventDialogsTest, EveryTextOfTheTwoDialogsFitsInTurkishAndEnglish) {
    // Switched on so that the texts of the simulate panel are measured too.
    VornRules::testMode = true;
    for (const char* language : {"tr", "en"}) {
        SCOPED_TRACE(language);
        Lang::setSuffix(language);
        for (const char* event : {"road", "meeting", "penalty", "tv", "law"}) {
            // The same message and long city name serve all five events, because what differs
            // between them is the set of buttons and their captions.
            EventDialog::ask("PENALTY_EVENT_MESSAGE", event, nullptr, {"AFYONKARAHİSAR"});
            seconds(0.5f);
            expectTextsFit(*find("Canvas/EventDialog"));
            tap("Canvas/EventDialog/insideBgr/cancelButton");
            seconds(0.5f);
        }
        for (const char* message : {"EVENT_FINISH_RETRY_WITHOUT_BUDGET_MESSAGE", "ROAD_DAMAGE_MESSAGE_REVIVE"}) {
            EventFinishDialog::ask(message, 99.99f, true, nullptr);
            seconds(0.5f);
            expectTextsFit(*find("Canvas/EventFinishDialog"));
            // Removed directly, as no answer is wanted here; the frame after it lets the removal
            // take effect before the next dialog is looked up by the same path.
            find("Canvas/EventFinishDialog")->destroy();
            frames(1);
        }
    }
}

}  // namespace
}  // namespace vorn::test
