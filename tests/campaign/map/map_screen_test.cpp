/*
 * Plays the map scene through scripted taps, drags, touches and wheel turns, then checks the
 * scene's objects, the selection and the saved game. Input is queued for coming frames and does
 * nothing until frames are run, so each gesture is followed by enough frames or seconds for it and
 * its animations to finish. The map, the game and the contents data are shared global state: a
 * test changes them first and then reloads, refreshes or taps so that the screen picks the change
 * up. Objects are found by their path under the canvas or by city name under the map root.
 */
#include <gtest/gtest.h>

#include <string>

#include "campaign/map/map.h"
#include "campaign/map/map_bot.h"
#include "campaign/map/map_camera.h"
#include "campaign/map/map_screen.h"
#include "campaign/map/poll_history_dialog.h"
#include "campaign/map/province_geometry.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "state/score_utils.h"
#include "tests/campaign/campaign_fixture.h"
#include "tests/support/contrast.h"

namespace vorn::test {
namespace {

class MapScreenTest : public CampaignTest {
protected:
    // The scene must be registered before it can be loaded by name, and the budget of 1000 is what
    // the later price checks subtract from. The wait lets the map come up; without an instance the
    // helpers below would dereference null, so the set-up asserts it.
    void SetUp() override {
        CampaignTest::SetUp();
        MapScreen::registerScene();
        CurrentGame::setBudget(1000);
        load(std::string(SceneNames::kMap));
        seconds(1.5f);
        ASSERT_NE(Map::instance.get(), nullptr);
    }
    // Gives null for a city that has no province object, which the test with an unknown city
    // relies on. The other helpers dereference the result and need a city that is on the map.
    static engine::GameObject* province(const std::string& city) {
        return Map::instance->mapRoot->findChild(city);
    }
    // Where the province's name stands, on screen.
    static engine::Vector2 screenPointOf(const std::string& city) {
        engine::GameObject* anchor = province(city)->findChild("labelAnchor");
        // The point depends on where the camera stands now, so it has to be worked out again after
        // a pan or zoom.
        const engine::Vector3 at = MapCamera::instance->cam->worldToScreenPoint(anchor->transform().position());
        return {at.x, at.y};
    }
    // The click is queued for the next frame, and three frames are run so that press and release
    // are both handled. Menu changes take longer, so callers wait further before looking at
    // buttons.
    void tapProvince(const std::string& city) {
        script().click(engine::Time::frameCount() + 1, screenPointOf(city));
        frames(3);
    }
    // Menu buttons are named after their action, so the presence of the object tells whether the
    // menu offers it.
    static bool shownButton(const char* action) {
        return exists(std::string("Canvas/Screen/rightPanel/MapMenuButton_") + action);
    }
    static engine::Color colourOf(const std::string& city) {
        return province(city)->getComponent<engine::MeshRenderer>()->material.color;
    }
};

TEST_F(MapScreenTest, ATapOnAProvinceSelectsItAndShowsItsCityMenu) {
    EXPECT_TRUE(shownButton("allSurvey"));
    EXPECT_FALSE(shownButton("survey"));
    // The missing cityEvents button below only means something if the leader is not in ADANA.
    ASSERT_NE(CurrentGame::city(), "ADANA");

    tapProvince("ADANA");
    seconds(1.2f);
    EXPECT_EQ(Map::selectedCity, "ADANA");
    EXPECT_EQ(Map::instance->menuType, "city");
    EXPECT_FALSE(shownButton("allSurvey"));
    EXPECT_TRUE(shownButton("survey"));
    EXPECT_TRUE(shownButton("gotoCity"));
    EXPECT_TRUE(shownButton("showCity"));
    EXPECT_FALSE(shownButton("cityEvents"));  // the leader is elsewhere
    // The selected province is lifted above the map, while the others stay at height 0.
    EXPECT_GT(province("ADANA")->transform().localPosition().y, 0.1f);
    EXPECT_FLOAT_EQ(province("VAN")->transform().localPosition().y, 0.0f);
    EXPECT_EQ(text("Canvas/titleBar/titleText"), Lang::text("MAP_SURVEY_TODAY_TITLE", {"ADANA"}));

    // In the leader's own city, with its office: events, no office to open, no travel.
    tapProvince(CurrentGame::city());
    seconds(1.2f);
    EXPECT_TRUE(shownButton("cityEvents"));
    EXPECT_FALSE(shownButton("addPartyOffice"));
    EXPECT_FALSE(shownButton("gotoCity"));
}

TEST_F(MapScreenTest, ADragPansWithoutSelectingAndTheCameraStaysInsideItsLimits) {
    engine::GameObject& rig = MapCamera::instance->gameObject();
    const engine::Vector2 start = screenPointOf("KONYA");
    script().press(engine::Time::frameCount() + 1, start);
    // Twenty moves of 60 pixels make a drag of 1200 to the left. Frames are counted from a base
    // that stands still while queuing: press at +1, moves from +2 to +21, release at +22, all
    // covered by the 25 frames run next.
    for (int i = 1; i <= 20; ++i) script().move(engine::Time::frameCount() + 1 + i, start + engine::Vector2{-60.0f * i, 0});
    script().release(engine::Time::frameCount() + 22, start + engine::Vector2{-1200, 0});
    frames(25);
    // An empty selected city means the whole country, so the release was not taken for a tap.
    EXPECT_EQ(Map::selectedCity, "");
    const float x = rig.transform().position().x;
    EXPECT_GT(x, 3.0f);
    EXPECT_LE(x, 14.0f);

    // The wheel zooms, but never past the nearest and farthest distances.
    for (int i = 0; i < 40; ++i) script().scroll(engine::Time::frameCount() + 1 + i, {0, 5});
    frames(42);
    EXPECT_FLOAT_EQ(MapCamera::instance->cam->transform().localPosition().z, -15.0f);
    // Forty turns are far more than the range needs, so the distance ends exactly on its limit:
    // -15 at the nearest, -60 at the farthest.
    for (int i = 0; i < 40; ++i) script().scroll(engine::Time::frameCount() + 1 + i, {0, -5});
    frames(42);
    EXPECT_FLOAT_EQ(MapCamera::instance->cam->transform().localPosition().z, -60.0f);
}

TEST_F(MapScreenTest, ASlowDragIsNoTapThoughEachOfItsStepsIsUnderTheSlack) {
    const engine::Vector2 start = screenPointOf("KONYA");
    const int at = engine::Time::frameCount() + 1;
    script().press(at, start);
    // Each step is a quarter of a pixel, yet the finger ends 40 * 0.25 = 10 pixels away. Slack
    // must therefore be measured from the press point, since comparing neighbouring frames would
    // take this for a tap.
    for (int i = 1; i <= 40; ++i) script().move(at + i, start + engine::Vector2{0.25f * i, 0});
    script().release(at + 41, start + engine::Vector2{10, 0});
    frames(45);
    EXPECT_EQ(Map::selectedCity, "");
}

TEST_F(MapScreenTest, SpreadingTwoFingersZoomsInAndASecondTapOnTheSelectedProvinceZoomsToIt) {
    engine::Camera& camera = *MapCamera::instance->cam;
    const engine::Vector2 middle = screenPointOf("KONYA");
    long long frame = engine::Time::frameCount() + 1;
    script().touchBegin(frame, 1, middle + engine::Vector2{-40, 0}).touchBegin(frame, 2, middle + engine::Vector2{40, 0});
    // The fingers start 80 pixels apart and end 240 apart, each moving 8 outwards per frame. Both
    // move in the same frame, so the middle of the pinch stays still.
    for (int i = 1; i <= 10; ++i) {
        script().touchMove(frame + i, 1, middle + engine::Vector2{-40.0f - 8.0f * i, 0});
        script().touchMove(frame + i, 2, middle + engine::Vector2{40.0f + 8.0f * i, 0});
    }
    script().touchEnd(frame + 11, 1).touchEnd(frame + 11, 2);
    frames(14);
    const float z = camera.transform().localPosition().z;
    // Only the direction and the near limit are checked, not an exact distance. The selection must
    // stay empty, as neither finger lifting may count as a tap.
    EXPECT_GT(z, -60.0f);
    EXPECT_LE(z, -15.0f);
    EXPECT_EQ(Map::selectedCity, "");

    // The pinch has changed the view, so rig and camera are put back by hand. One frame is run
    // before the tap point is worked out from them.
    MapCamera::instance->gameObject().transform().setPosition({0, 0, 0});
    camera.transform().setLocalPosition({0, 0, -60});
    frames(1);
    tapProvince("VAN");
    seconds(0.6f);
    ASSERT_EQ(Map::selectedCity, "VAN");
    // The first tap only selects; the second, on a province already selected, centres the rig on
    // it and brings the camera to -30, between the two zoom limits.
    tapProvince("VAN");
    seconds(0.6f);
    EXPECT_NEAR(camera.transform().localPosition().z, -30.0f, 0.01f);
    const engine::Vector3 van = province("VAN")->transform().position();
    EXPECT_NEAR(MapCamera::instance->gameObject().transform().position().x, van.x, 0.05f);
}

TEST_F(MapScreenTest, AfterAPassedDayTheMapOpensWithTheDaySummary) {
    // The line and the flag are set before the scene is loaded again, because the dialog is shown
    // as the map opens.
    Calendar::addToSummary("a line of the day");
    Calendar::setShowSummaryFlag(true);
    load(std::string(SceneNames::kMap));
    seconds(1.0f);
    EXPECT_TRUE(exists("Canvas/DaySummaryDialog"));
}

TEST_F(MapScreenTest, EachViewTintsAsTheDocumentSays) {
    const engine::Color party = CurrentGame::partyColor();
    tap("Canvas/Screen/tabs/tab1/face");
    seconds(1.2f);
    EXPECT_EQ(Map::instance->tabIndex, 1);
    // The tint is the party's colour scaled by 0.625, so a red of 0.8 would become 0.5. One
    // channel is enough to tell it from the grey of a city without it.
    EXPECT_NEAR(colourOf("ANKARA").r, MapViews::scaled(party, 0.625f).r, 0.01f);
    EXPECT_NEAR(colourOf("VAN").g, MapViews::kGrey.g, 0.01f);
    EXPECT_TRUE(exists("Canvas/Screen/partyListView/partyList/CityMapInfoItem"));

    // The best-ranked rival nationally is shown first; it campaigned in Van only.
    std::string first;
    // The first key that is not the player's own party is taken, which relies on the votes being
    // listed in rank order.
    for (const std::string& party : CurrentGame::getVotes("", true).keys()) {
        if (party != CurrentGame::partyShortName()) {
            first = party;
            break;
        }
    }
    // The node refers to the game's own data rather than a copy, so the added visit is seen by the
    // view. It has to be written before the tab is opened.
    JsonNode rival = CurrentGame::partyData()[first];
    rival.SetGetField("visit", JsonNode::array()).add("VAN");
    tap("Canvas/Screen/tabs/tab3/face");
    seconds(1.2f);
    EXPECT_EQ(Map::selectedCity, "");
    EXPECT_EQ(text("Canvas/titleBar/titleText"), Lang::text("OTHER_PARTY_MEETING_TITLE"));
    EXPECT_EQ(Map::instance->selectedParty, first);
    EXPECT_NEAR(colourOf("VAN").r, rival["color"].color().r, 0.01f);
    EXPECT_NEAR(colourOf("ADANA").r, MapViews::kGrey.r, 0.01f);

    // Another rival, with no visits: every city grey.
    engine::GameObject* second = find("Canvas/Screen/partyListView/partyList")->children()[1];
    // The entry is clicked through its object, as it is picked by its place in the list and not by
    // a path.
    script().click(engine::Time::frameCount() + 1, engine::PathInput::screenPoint(*second));
    seconds(0.8f);
    EXPECT_NE(Map::instance->selectedParty, first);
    EXPECT_NEAR(colourOf("VAN").r, MapViews::kGrey.r, 0.01f);
}

// Unchosen tabs stay tabs one can tap, with labels that read; the chosen one stands out.
TEST_F(MapScreenTest, TheChosenTabStandsOutAndTheOthersStillRead) {
    tap("Canvas/Screen/tabs/tab2/face");
    seconds(0.5f);
    auto face = [](int i) { return find("Canvas/Screen/tabs/tab" + std::to_string(i) + "/face"); };
    const engine::Color chosen = face(2)->getComponent<engine::Image>()->color();
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const engine::Color fill = face(i)->getComponent<engine::Image>()->color();
        const engine::Color label = face(i)->children().front()->getComponent<engine::Text>()->color();
        // A label needs a contrast of 4.5 with its own fill, while an unchosen fill needs 3
        // against the chosen one. The chosen tab skips the second check, since its contrast with
        // itself is 1.
        EXPECT_GE(contrast(label, fill), 4.5f);
        if (i != 2) EXPECT_GE(contrast(fill, chosen), 3.0f);
        EXPECT_TRUE(face(i)->getComponent<engine::Button>()->interactable);
    }
}

TEST_F(MapScreenTest, ASurveyIsChargedOnceAndItsDialogShowsTheDifferences) {
    const int price = ContentsData::jsonMap()["mapMenu"][0]["price"].i();
    tap("Canvas/Screen/rightPanel/MapMenuButton_allSurvey");
    seconds(0.5f);
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    seconds(0.6f);
    // The budget is compared once with the dialog open and again after closing it, so a second
    // charge at either step would show.
    EXPECT_EQ(CurrentGame::budget(), 1000 - price);
    ASSERT_TRUE(exists("Canvas/SurveyDialog"));
    const std::string mine = text("Canvas/SurveyDialog/insideBgr/lines/mySurvey/diffText");
    // The percent sign is written before the number, so it is the first character.
    EXPECT_EQ(mine.substr(0, 1), "%");
    EXPECT_EQ(text("Canvas/SurveyDialog/insideBgr/lines/mySurvey/percentText").substr(0, 1), "%");
    tap("Canvas/SurveyDialog/insideBgr/closeButton");
    seconds(0.6f);
    EXPECT_FALSE(exists("Canvas/SurveyDialog"));
    EXPECT_EQ(CurrentGame::budget(), 1000 - price);
}

TEST_F(MapScreenTest, WithoutTheBudgetTheSurveyStopsAtTheStoreQuestion) {
    // A budget of 3 does not cover the survey. Confirming then leads to another message under the
    // same path, and nothing is charged.
    CurrentGame::setBudget(3);
    tap("Canvas/Screen/rightPanel/MapMenuButton_allSurvey");
    seconds(0.5f);
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    seconds(0.6f);
    EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/messageText"), Lang::text("NOT_ENOUGH_BUDGET"));
    EXPECT_FALSE(exists("Canvas/SurveyDialog"));
    EXPECT_EQ(CurrentGame::budget(), 3);
}

TEST_F(MapScreenTest, TheDailyLimitsRefuseTheNextActionWithTheirMessage) {
    const int games = ContentsData::commonParams()["maxMiniGamesPerDay"].i();
    // The counter is put right at its limit, so the very next event is the one refused.
    CurrentGame::setMiniGamesPlayedThisDay(games);
    tapProvince(CurrentGame::city());
    seconds(1.2f);
    tap("Canvas/Screen/rightPanel/MapMenuButton_cityEvents");
    seconds(0.5f);
    EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/messageText"), Lang::text("MAX_MINI_GAMES_PER_DAY", {games}));
    EXPECT_FALSE(exists("Canvas/CityEventsDialog"));
    // The first message has to be closed before the map can be tapped again for the building
    // limit.
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    seconds(0.6f);

    const int buildings = ContentsData::commonParams()["maxBuildingsPerDay"].i();
    // The leader is moved to ADANA, where there is no office yet, and the tap afterwards builds
    // the menu for that position.
    CurrentGame::setCity("ADANA");
    CurrentGame::setBuildingsDoneThisDay(buildings);
    tapProvince("ADANA");
    seconds(1.2f);
    tap("Canvas/Screen/rightPanel/MapMenuButton_addPartyOffice");
    seconds(0.5f);
    EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/messageText"), Lang::text("MAX_BULDINGS_PER_DAY", {buildings}));
    EXPECT_FALSE(CurrentGame::getCityItems("ADANA", "office").isObject());
}

TEST_F(MapScreenTest, OpeningAnOfficeChargesCountsScoresAndPlantsTheMarker) {
    CurrentGame::setCity("ADANA");
    tapProvince("ADANA");
    seconds(1.2f);
    const int lines = summaryLines();
    tap("Canvas/Screen/rightPanel/MapMenuButton_addPartyOffice");
    seconds(1.5f);
    // The price comes from the contents data, so a change there needs no change here. The same
    // amount is taken from the budget and added to the buildings score.
    const int price = ContentsData::jsonMap()["mapMenu"][3]["price"].i();
    EXPECT_EQ(CurrentGame::budget(), 1000 - price);
    EXPECT_EQ(CurrentGame::buildingsDoneThisDay(), 1);
    EXPECT_TRUE(CurrentGame::getCityItems("ADANA", "office").isObject());
    EXPECT_FLOAT_EQ(ScoreUtils::scoresData()["buildings"].n(), static_cast<float>(price));
    EXPECT_EQ(summaryLines(), lines + 1);
    EXPECT_NE(province("ADANA")->findChild("officeSlot")->findChild("officeMarker"), nullptr);
    // With the office open, the city's menu no longer offers one.
    EXPECT_FALSE(shownButton("addPartyOffice"));
}

TEST_F(MapScreenTest, AFreeOfficeStillCountsOnceInTheScore) {
    struct Case {
        const char* label;
        bool priced;
        int price;
        float datum;
    };
    // The score takes the price paid but at least 1: a missing price and a price of 0 both give 1,
    // while 80 gives 80 and leaves 920 of the budget.
    const Case cases[] = {{"no price", false, 0, 1.0f}, {"a price of 0", true, 0, 1.0f}, {"a price of 80", true, 80, 80.0f}};
    CurrentGame::setCity("ADANA");
    // Copied after the leader is placed, so that each case starts in ADANA without an office. Each
    // case then gets a copy of its own, which keeps the saved game unchanged.
    const JsonNode game = CurrentGame::json().deepCopy();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        CurrentGame::setJson(game.deepCopy());
        CurrentGame::setBudget(1000);
        // This refers to the live menu entry, so editing its price changes what the map charges.
        // The action is asserted first because the entry is found by position only.
        JsonNode entry = ContentsData::jsonMap()["mapMenu"][3];
        ASSERT_EQ(entry["action"].str(), "addPartyOffice");
        entry.remove("price");
        if (c.priced) entry.add("price", c.price);
        // Returning to the whole country drops the last case's selection; otherwise tapping ADANA
        // again would count as the second tap that zooms.
        Map::instance->refresh("");
        tapProvince("ADANA");
        seconds(1.2f);
        tap("Canvas/Screen/rightPanel/MapMenuButton_addPartyOffice");
        seconds(1.5f);
        EXPECT_TRUE(CurrentGame::getCityItems("ADANA", "office").isObject());
        EXPECT_EQ(CurrentGame::budget(), 1000 - c.price);
        EXPECT_FLOAT_EQ(ScoreUtils::scoresData()["buildings"].n(), c.datum);
    }
}

TEST_F(MapScreenTest, ChoosingARallyAsksTheEventDialog) {
    tapProvince(CurrentGame::city());
    seconds(1.2f);
    tap("Canvas/Screen/rightPanel/MapMenuButton_cityEvents");
    seconds(0.5f);
    ASSERT_TRUE(exists("Canvas/CityEventsDialog"));
    // The confirm button is absent until an event has been chosen, so the item must be tapped
    // first.
    EXPECT_FALSE(exists("Canvas/CityEventsDialog/insideBgr/okButton"));
    tap("Canvas/CityEventsDialog/insideBgr/contents/CityEventDialogItem_meeting");
    tap("Canvas/CityEventsDialog/insideBgr/okButton");
    seconds(0.6f);
    ASSERT_TRUE(exists("Canvas/EventDialog"));
    EXPECT_EQ(text("Canvas/EventDialog/insideBgr/messageText"), Lang::text("MEETING_EVENT_MESSAGE", {CurrentGame::city()}));
}

TEST_F(MapScreenTest, TheNationalButtonGoesBackToTheWholeCountry) {
    tapProvince("VAN");
    seconds(1.2f);
    tap("Canvas/Screen/nationalHolder/nationalButton");
    seconds(1.2f);
    EXPECT_EQ(Map::selectedCity, "");
    EXPECT_TRUE(shownButton("allSurvey"));
}

TEST_F(MapScreenTest, ThePollHistoryGrowsByADayAndItsChartDrawsEveryParty) {
    tap("Canvas/Screen/pollHistoryButton");
    seconds(0.5f);
    ASSERT_TRUE(exists("Canvas/PollHistoryDialog"));
    EXPECT_TRUE(exists("Canvas/PollHistoryDialog/insideBgr/chart/emptyText"));
    tap("Canvas/PollHistoryDialog/insideBgr/closeButton");
    seconds(0.5f);

    // Two passed days give two points on the chart, where the fresh game had none and showed the
    // empty text. The dialog is opened again to draw them.
    CurrentGame::nextDay();
    CurrentGame::nextDay();
    tap("Canvas/Screen/pollHistoryButton");
    seconds(0.5f);
    EXPECT_FALSE(exists("Canvas/PollHistoryDialog/insideBgr/chart/emptyText"));
    EXPECT_EQ(find("Canvas/PollHistoryDialog")->getComponent<PollHistoryDialog>()->points, 2);
    EXPECT_EQ(find("Canvas/PollHistoryDialog/insideBgr/legend")->children().size(),
              CurrentGame::getVotes("", true).keys().size());
}

TEST_F(MapScreenTest, AnUnknownMenuActionAndACityWithoutAnOutlineAreLeftOut) {
    JsonNode menu = ContentsData::jsonMap()["mapMenu"];
    // A deep copy keeps the rename away from the real first entry, whose allSurvey button must
    // still appear. Both additions go into the shared contents and take effect when the scene is
    // loaded again.
    JsonNode odd = menu[0].deepCopy();
    odd["action"] = "teleport";
    menu.add(odd);
    ContentsData::cities().add("ATLANTIS", ContentsData::cities()["VAN"].deepCopy());
    load(std::string(SceneNames::kMap));
    seconds(1.2f);
    // ATLANTIS has city data but no outline, so the count of provinces stays at 81.
    EXPECT_EQ(Map::instance->mapRoot->children().size(), 81u);
    EXPECT_EQ(province("ATLANTIS"), nullptr);
    EXPECT_FALSE(shownButton("teleport"));
    EXPECT_TRUE(shownButton("allSurvey"));
}

TEST_F(MapScreenTest, TheBotStartsItsActionAtEverySkillAndAnUnsureOneTakesLonger) {
    struct Case {
        float skill;
        std::string target;
        std::string scene;
    };
    // The skilled bot must come first, because its frame count is the measure for the unsure one.
    // The leader's city is read here, before the first run can start a trip.
    const Case cases[] = {{1.0f, "ADANA", SceneNames::road(2)}, {0.0f, CurrentGame::city(), "Penalty"}};
    long long fast = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skill);
        load(std::string(SceneNames::kMap));
        seconds(1.0f);
        const long long begun = engine::Time::frameCount();
        engine::GameObject::create("bot")->addComponent<MapBot>(script(), c.skill, c.target);
        // The loop ends when the scene changes or after 60 * 30 = 1800 frames, so a bot that gets
        // stuck fails the scene check instead of hanging the test.
        for (int i = 0; i < 60 * 30 && engine::SceneManager::activeSceneName() == SceneNames::kMap; ++i) frames(1);
        EXPECT_EQ(engine::SceneManager::activeSceneName(), c.scene);
        const long long took = engine::Time::frameCount() - begun;
        if (c.skill == 1.0f) {
            fast = took;
        } else {
            EXPECT_GT(took, fast);
        }
    }
    // Two scenes were started, but the day's counter goes up by only one.
    EXPECT_EQ(CurrentGame::miniGamesPlayedThisDay(), 1);
}

TEST_F(MapScreenTest, TheTitleKeepsItsSurveyWhenTheScreenIsTranslatedAgain) {
    // The title is a text with another translated text inside it, so translating the hierarchy
    // again must keep that argument.
    Lang::executeHierarchy(find("Canvas"), false);
    EXPECT_EQ(text("Canvas/titleBar/titleText"),
              Lang::text("MAP_SURVEY_TODAY_TITLE", {Lang::text("TURKEY_ALL_CITIES_SURVEY_TITLE")}));
}

}  // namespace
}  // namespace vorn::test
