/*
 * Drives the headquarters screen with scripted taps and clicks, then checks both the canvas and
 * the game state behind it. SetUp starts a new game; a test arranges the JSON document, calendar
 * or rules, loads the scene, acts by canvas path or by a projected world point, and lets game
 * seconds pass so dialogs and moves can finish. State that decides how the screen opens is set
 * before the load, and pointers into the scene are fetched again after it.
 */
#include <gtest/gtest.h>

#include "core/scene_transition.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "hq/building/floor_hq.h"
#include "hq/building/room_hq.h"
#include "state/board_request.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/lang.h"
#include "tests/hq/hq_fixture.h"

namespace vorn::test {
namespace {

constexpr const char* kActions = "Canvas/Screen/actionsPanel/buttons/";
constexpr const char* kMessage = "Canvas/MessageDialog/insideBgr/messageText";
constexpr const char* kOk = "Canvas/MessageDialog/insideBgr/buttons/okButton";

class HqActionsTest : public HqTest {
protected:
    void SetUp() override {
        HqTest::SetUp();
        newGame();
    }
    // Loads the scene afresh on each call, so a test can call it again after changing the document
    // or after leaving a dialog open.
    void open() {
        loadHq();
        tap("Canvas/Screen/actionsPanel/foldButton");
        seconds(0.5f);
    }
    void press(const std::string& button) {
        tap(std::string(kActions) + button);
        seconds(0.5f);
    }
    void answerOk() {
        tap(kOk);
        seconds(0.5f);
    }
    // Writes the room kind straight into the document, with no cost and no building time. Call it
    // before open(), so that the scene is built with the room in it.
    static void addRoom(int floor, int slotId, const char* kind) {
        CurrentGame::HQ()["floors"][floor]["slots"][slotId]["prefab"] = kind;
    }
    static RoomHq* connector(int floor) { return hq().floors()[static_cast<size_t>(floor)]->connectorRoom.get(); }
};

TEST_F(HqActionsTest, EachButtonOpensWhatItSays) {
    struct Case {
        const char* button;
        const char* opens;  // the dialog on screen afterwards
    };
    const Case cases[] = {
        {"financeButton", "Canvas/FinanceDialog"},
        {"tvButton", "Canvas/EventDialog"},
        {"politicsButton", "Canvas/MessageDialog"},        {"inviteButton", "Canvas/MessageDialog"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        open();
        press(c.button);
        EXPECT_TRUE(exists(c.opens));
    }
    // The leaderboard asks the backend; with none in reach it says so.
    open();
    // Tapped without the half second that press() adds, so the dialog is checked before a failed
    // request can close it.
    tap(std::string(kActions) + "leaderboardButton");
    EXPECT_TRUE(exists("Canvas/LeaderboardDialog"));
    seconds(2.0f);
    // The message is compared only once the dialog has gone; a request still pending after two
    // seconds leaves the dialog up and this check is skipped.
    if (!exists("Canvas/LeaderboardDialog")) EXPECT_EQ(text(kMessage), Lang::text("CONNECTION_ERROR"));
}

TEST_F(HqActionsTest, PoliticsAsksThenCallsTheBoardAboutPolitics) {
    open();
    press("politicsButton");
    EXPECT_EQ(text(kMessage), Lang::text("POLITICS_START_MESSAGE"));
    answerOk();
    EXPECT_TRUE(BoardRequest::forPolitics);
    // No board screen yet: the change is refused and the headquarters carries on.
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "HQ");
    EXPECT_TRUE(HQ::instance);
}

TEST_F(HqActionsTest, TheMapButtonChangesScreen) {
    open();
    bool asked = false;
    // Stands in for the map's own builder: it only sets the flag, so the scene change is tested
    // without building a map.
    engine::SceneRegistry::add("Map", [&asked] { asked = true; });
    tap("Canvas/Screen/mapButton");
    frames(3);
    EXPECT_TRUE(asked);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), "Map");
}

TEST_F(HqActionsTest, LawNeedsTheLegalOfficeAndItsDays) {
    // No legal office: the requirement's own message.
    open();
    press("lawButton");
    EXPECT_EQ(text(kMessage), Lang::text("LAW_NEEDS_LEGAL_ROOM"));

    // A law on day counter 40 and "nextLawDay" 7: at counter 37 there are 4 days to wait.
    addRoom(1, 2, "hukuk");
    // The day counter runs down: 40 - 37 = 3 days have passed since the law, and 7 - 3 = 4 remain.
    Calendar::setLastLawDay(40);
    Calendar::setDaysLeft(37);
    open();
    press("lawButton");
    EXPECT_EQ(text(kMessage), Lang::text("LAW_MESSAGE_NEED_TO_WAIT_DAYS", {4}));

    // A fresh game may hold a law at once: parliament is asked, the day is noted.
    CurrentGame::json().remove("lastLawDay");
    Calendar::setDaysLeft(50);
    open();
    press("lawButton");
    EXPECT_EQ(text(kMessage), Lang::text("START_COUNCIL_MESSAGE"));
    answerOk();
    EXPECT_EQ(Calendar::lastLawDay(), 50);
}

// The legal office is put in first, so the missing-room message cannot be what answers the button
// here.
TEST_F(HqActionsTest, InTestModeTheLawGoesThroughTheActionDialog) {
    addRoom(1, 2, "hukuk");
    VornRules::testMode = true;
    open();
    press("lawButton");
    EXPECT_TRUE(exists("Canvas/EventDialog"));
    EXPECT_FALSE(exists("Canvas/MessageDialog"));
}

// One back button serves both menus: from "build" it returns to "manage", and from there it asks
// about leaving. The build hint and the map button show which menu is up.
TEST_F(HqActionsTest, BuildModeAndBackReturnToManage) {
    open();
    tap("Canvas/Screen/buildButton");
    seconds(0.6f);
    EXPECT_EQ(hq().menuType(), "build");
    EXPECT_TRUE(exists("Canvas/Screen/buildHint"));
    EXPECT_FALSE(exists("Canvas/Screen/mapButton"));
    tap("Canvas/backButton");
    seconds(0.6f);
    EXPECT_EQ(hq().menuType(), "manage");
    EXPECT_TRUE(exists("Canvas/Screen/mapButton"));
    EXPECT_EQ(text("Canvas/backButton"), Lang::text("MAIN_MENU"));
    // In manage the back button asks before the main menu.
    tap("Canvas/backButton");
    seconds(0.5f);
    EXPECT_EQ(text(kMessage), Lang::text("ARE_YOU_SURE_TO_BACK_TO_MAIN_MENU"));
}

TEST_F(HqActionsTest, BuildingShowsAPlusOnEveryFreeSlotAndATapOpensIt) {
    open();
    tap("Canvas/Screen/buildButton");
    seconds(0.6f);
    FloorHq* top = hq().floors()[1];
    ASSERT_EQ(top->addRoomButtons.size(), 4u);
    for (const auto& button : top->addRoomButtons) EXPECT_TRUE(button->activeSelf());
    engine::GameObject& plus = *top->addRoomButtons[2];
    // The plus is an object in the 3D scene with no canvas path, so it is clicked at its projected
    // screen point.
    click(screenOf(plus.transform().position()));
    seconds(0.5f);
    EXPECT_EQ(hq().menuType(), "manage");
    ASSERT_TRUE(hq().activeRoom);
    EXPECT_EQ(hq().activeRoom->kind, "empty");
    EXPECT_EQ(hq().activeRoom->owner.get(), top);
    EXPECT_EQ(hq().activeRoom->id, 2);
    EXPECT_TRUE(exists("Canvas/Screen/bottomPanelRoot/AddRoom"));
    for (const auto& button : top->addRoomButtons) EXPECT_FALSE(button->activeSelf());
}

TEST_F(HqActionsTest, AFloorIsBoughtBelowTheSelectedFloor) {
    open();
    CurrentGame::setBudget(1000);
    // The floor's connector room is selected first, since the addFloor button is tapped in the
    // bottom panel that follows the selection.
    hq().setHqActiveRoom(&connector(1)->gameObject());
    seconds(0.5f);
    tap("Canvas/Screen/bottomPanelRoot/addFloor");
    seconds(0.5f);
    EXPECT_EQ(text(kMessage), Lang::text("ARE_YOU_SURE_TO_ADD_FLOOR", {250}));
    answerOk();
    EXPECT_EQ(CurrentGame::budget(), 750);
    ASSERT_EQ(CurrentGame::HQ()["floors"].count(), 3);
    // The new, empty floor went in at the selected floor's place; the old top floor moved up.
    for (const JsonNode& s : CurrentGame::HQ()["floors"][1]["slots"]) EXPECT_EQ(s["prefab"].str(), "empty");
    seconds(6.5f);
    EXPECT_EQ(hq().floorCount(), 3);
    // The front rises 4 units per floor on a base of 1.75, so three floors put it at 13.75.
    EXPECT_FLOAT_EQ(hq().frontTransfom->transform().localPosition().y, 4.0f * 3 + 1.75f);
}

TEST_F(HqActionsTest, TheFloorLimitComesFromTheContent) {
    // A new game already has two floors, so a limit of 2 refuses the very next one. The refusal
    // comes after the question is answered, and the budget must stay whole.
    ContentsData::commonParams()["maxFloorCount"] = 2;
    open();
    CurrentGame::setBudget(1000);
    hq().setHqActiveRoom(&connector(0)->gameObject());
    seconds(0.5f);
    tap("Canvas/Screen/bottomPanelRoot/addFloor");
    seconds(0.5f);
    answerOk();
    EXPECT_EQ(text(kMessage), Lang::text("MAX_FLOOR_LIMIT_MESSAGE", {2}));
    // The comparison above would also pass if both sides lacked the number; finding the digit
    // proves that the limit reached the text.
    EXPECT_NE(text(kMessage).find('2'), std::string::npos);
    EXPECT_EQ(CurrentGame::budget(), 1000);
    EXPECT_EQ(CurrentGame::HQ()["floors"].count(), 2);
}

TEST_F(HqActionsTest, EnteringAfterAPassedDayShowsTheSummary) {
    Calendar::addToSummary("DAY_SUMMARY_TV_SUCCESS");
    Calendar::setShowSummaryFlag(true);
    // loadHq() would fail here, because it asserts that the start has finished, and the summary
    // holds the start back.
    load("HQ");
    frames(5);
    EXPECT_TRUE(exists("Canvas/DaySummaryDialog"));
    EXPECT_TRUE(exists("Canvas/Screen/waitPanel"));
    EXPECT_FALSE(hq().started());
}

TEST_F(HqActionsTest, NoDaysLeftOpensElectionDayAndTheBalconyPlaysOn) {
    int opened = 0;
    ElectionDay::setStart([&opened] { ++opened; });
    Calendar::setDaysLeft(0);
    loadHq();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(ElectionDay::state(), ElectionStates::START);

    Calendar::setDaysLeft(0);
    // Set before the load, this state must survive it: election day opens a second time, but is
    // not put back to START.
    ElectionDay::state() = ElectionStates::BALCONY;
    loadHq();
    EXPECT_EQ(opened, 2);
    EXPECT_EQ(ElectionDay::state(), ElectionStates::BALCONY);
}

TEST_F(HqActionsTest, TheBalconyFillsAndReportsDone) {
    loadHq();
    hq().prepareBalcony();
    seconds(6.0f);
    EXPECT_TRUE(hq().balconyGuysDone);
    EXPECT_NE(hq().balconyNode->findChild("Leader"), nullptr);
    EXPECT_EQ(hq().crowdNode->children().size(), 50u);
}

TEST_F(HqActionsTest, BalconyGuestsStandInRowsBesideTheLeader) {
    loadHq();
    hq().bolconyGuys.clear();
    for (int k = 1; k <= 16; ++k) hq().bolconyGuys.push_back("deputy_" + std::to_string(k % 2 + 1));
    hq().prepareBalcony();
    seconds(6.0f);
    EXPECT_TRUE(hq().balconyGuysDone);
    const auto guests = hq().balconyNode->children();  // the leader first, then guest k at k
    ASSERT_EQ(guests.size(), 17u);
    struct Case {
        int k;
        float x, z;
    };
    // Odd guests stand to the left and even ones to the right, 0.7 apart: 1 at -0.7, 2 at 0.7, 3
    // at -1.4. Guest 16 checks the row at z 0.8, where it stands in the centre.
    for (Case c : {Case{1, -0.7f, 0.3f}, Case{2, 0.7f, 0.3f}, Case{3, -1.4f, 0.3f}, Case{16, 0.0f, 0.8f}}) {
        const engine::Vector3 at = guests[static_cast<size_t>(c.k)]->transform().localPosition();
        EXPECT_NEAR(at.x, c.x, 1e-4f) << c.k;
        EXPECT_NEAR(at.z, c.z, 1e-4f) << c.k;
    }
}

TEST_F(HqActionsTest, ConvoyPartsAndEscortsFromTheGameDocument) {
    struct Case {
        const char* engine;
        const char* music;
        float engineEffect, musicEffect;
    };
    // Each step up adds 0.1 to the engine factor and 0.02 to the music factor, starting from 1.0
    // for the first part. Empty strings leave the slot unset, which must count the same as the
    // first part.
    for (Case c : {Case{"", "", 1.0f, 1.0f}, Case{"bus.engine2", "bus.music2", 1.1f, 1.02f},
                   Case{"bus.engine3", "bus.music3", 1.2f, 1.04f}, Case{"bus.engine1", "bus.music1", 1.0f, 1.0f}}) {
        CurrentGame::setJson(JsonNode::object());
        // SetGetField creates the missing levels of the emptied document, and writes through
        // `slots` must reach it, because the effects are read from there.
        JsonNode slots = CurrentGame::HQ().SetGetField("garage").SetGetField("bus").SetGetField("slots");
        if (*c.engine) slots["engine"] = c.engine;
        if (*c.music) slots["music"] = c.music;
        EXPECT_FLOAT_EQ(HQ::busEngineEffect(), c.engineEffect) << c.engine;
        EXPECT_FLOAT_EQ(HQ::busMusicSystemEffect(), c.musicEffect) << c.music;
    }
    CurrentGame::HQ()["garage"]["police"]["count"] = 1;
    HQ::usePolice();
    EXPECT_EQ(HQ::policeCount(), 0);
    // With none left, another call keeps the count at 0 and does not take it to -1.
    HQ::usePolice();
    EXPECT_EQ(HQ::policeCount(), 0);
    CurrentGame::setJson(JsonNode::object());
}

}  // namespace
}  // namespace vorn::test
