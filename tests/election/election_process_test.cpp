// The count screen driven through taps: the count to the true shares, the skip, the winner
// and the ruler flag for a win and a loss, the next period, the featured city's cycle, the
// ticker, the studio/map toggle and what bad content gets.
#include <gtest/gtest.h>

#include <string>

#include "campaign/map/map.h"
#include "election/election_process_party_item.h"
#include "campaign/map/map_camera.h"
#include "campaign/map/map_views.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "state/calendar.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/election_record.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "tests/election/election_fixture.h"
#include "engine/core/scene.h"

namespace vorn::test {
namespace {

std::string player() { return CurrentGame::partyShortName(); }

std::string rivalOf(const std::string& party) {
    for (const std::string& other : CurrentGame::parties()["votes"].keys()) {
        if (other != party) return other;
    }
    return {};
}

class ElectionProcessTest : public ElectionTest {
protected:
    // The score dialog has opened; with no backend in reach it asks to retry sending.
    static void awaitScore() {
        for (int i = 0; i < 600 && !exists("Canvas/MessageDialog/insideBgr/buttons/cancelButton"); ++i) frames(1);
        ASSERT_TRUE(exists("Canvas/ScoreDialog"));
    }
    // Gives up the retry, which closes the score and leaves the count.
    void leaveScore() {
        tap("Canvas/MessageDialog/insideBgr/buttons/cancelButton");
        for (int i = 0; i < 600 && engine::SceneManager::activeSceneName() != SceneNames::kHQ; ++i) frames(1);
    }
};

TEST_F(ElectionProcessTest, TheCountReachesTheTrueSharesAndAWinnerRulesAndStartsTheNextPeriod) {
    makeWinner(player());
    const JsonNode truth = CurrentGame::Map().deepCopy();
    const int period = Calendar::electionPeriod();
    // What the next period resets: the period's extra tax and the rivals' visits.
    CurrentGame::setExtraTaxThisPeriod(3);
    const std::string rival = rivalOf(player());
    CurrentGame::partyData()[rival]["visit"] = "ADANA";
    loadCount();
    EXPECT_EQ(ElectionDay::state(), ElectionStates::PROCESS);
    seconds(kTotal / 2);
    EXPECT_FALSE(process().openingChestsCompleted);
    EXPECT_GT(process().chestRatio(), 0.0f);
    EXPECT_LT(process().chestRatio(), 100.0f);

    seconds(kTotal / 2 + kTick);
    ASSERT_TRUE(process().openingChestsCompleted);
    EXPECT_EQ(process().chestRatio(), 100.0f);
    for (const CountCity& city : process().count.cities()) {
        for (const std::string& party : truth[city.key]["votes"].keys()) {
            EXPECT_NEAR(city.record["survey"][party].n(), truth[city.key]["votes"][party].n(), 1e-3f) << city.key;
        }
    }
    EXPECT_EQ(process().winnerPartyName, player());
    EXPECT_NE(text("Canvas/Screen/bottomTitle").find(player()), std::string::npos);
    // The national shares shown are the game's own national votes, the winner first.
    engine::GameObject* national = engine::GameObject::find("Canvas/Screen/nationalPanel/nationalResults");
    ASSERT_NE(national, nullptr);
    const JsonNode votes = CurrentGame::parties()["votes"];
    ASSERT_EQ(static_cast<int>(national->children().size()), votes.count());
    for (engine::GameObject* line : national->children()) {
        auto* item = line->getComponent<ElectionProcessPartyItem>();
        const std::string party = item->json["name"].str();
        EXPECT_FLOAT_EQ(item->ratio(), votes[party].n()) << party;
    }
    EXPECT_EQ(national->children()[0]->getComponent<ElectionProcessPartyItem>()->json["name"].str(), player());
    EXPECT_EQ(text("Canvas/Screen/finishButton"), Lang::text("BACK"));
    EXPECT_TRUE(CurrentGame::iAmTheRuler());
    EXPECT_EQ(electionsWon(player()), 1);
    // The game document's own votes are untouched by the count.
    for (const std::string& city : truth.keys()) {
        EXPECT_EQ(CurrentGame::Map()[city]["votes"].dump(), truth[city]["votes"].dump()) << city;
    }

    EXPECT_FALSE(tap("Canvas/Screen/finishButton").hit.empty());
    awaitScore();
    EXPECT_EQ(Calendar::electionPeriod(), period + 1);
    EXPECT_EQ(Calendar::daysLeft(), ContentsData::json()["commonParams"]["totalDays"].i());
    EXPECT_EQ(Calendar::lastLawDay(), 1000);
    EXPECT_EQ(CurrentGame::extraTaxThisPeriod(), 0);
    EXPECT_FALSE(CurrentGame::partyData()[rival].HasField("visit"));
    leaveScore();
    EXPECT_EQ(ElectionDay::state(), ElectionStates::BALCONY);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), SceneNames::kHQ);
    EXPECT_EQ(electionsWon(player()), 1);
}

TEST_F(ElectionProcessTest, SkippingGivesTheSameWinnerAndALosingPlayerDoesNotRule) {
    const std::string rival = rivalOf(player());
    makeWinner(rival);
    CurrentGame::setIAmTheRuler(true);
    loadCount();
    seconds(2);
    tap("Canvas/Screen/finishButton");
    frames(30);
    // Asked first; No keeps counting.
    ASSERT_TRUE(exists("Canvas/MessageDialog"));
    tap("Canvas/MessageDialog/insideBgr/buttons/cancelButton");
    frames(30);
    EXPECT_FALSE(process().openingChestsCompleted);
    tap("Canvas/Screen/finishButton");
    frames(30);
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    frames(30);
    ASSERT_TRUE(process().openingChestsCompleted);
    EXPECT_EQ(process().winnerPartyName, rival);
    EXPECT_FALSE(CurrentGame::iAmTheRuler());
    EXPECT_EQ(electionsWon(player()), 0);
    EXPECT_EQ(process().getRank(), 2);

    tap("Canvas/Screen/finishButton");
    awaitScore();
    leaveScore();
    EXPECT_EQ(ElectionDay::state(), ElectionStates::NONE);
    EXPECT_EQ(engine::SceneManager::activeSceneName(), SceneNames::kHQ);
}

TEST_F(ElectionProcessTest, TheLastTickCompletesTheCountAndTheOneBeforeShows95) {
    loadCount();
    // The first tick comes one tick time after the start.
    seconds(kTick * (kTotal - 1) + 0.05f);
    EXPECT_FALSE(process().openingChestsCompleted);
    EXPECT_NEAR(process().chestRatio(), 95.0f, 1e-3f);
    EXPECT_EQ(text("Canvas/Screen/nationalPanel/chestBar/ratioText"), "%95.00");
    seconds(kTick);
    EXPECT_TRUE(process().openingChestsCompleted);
}

TEST_F(ElectionProcessTest, TheFeaturedCityCyclesInAlphabeticalOrderAndStartsAgain) {
    loadCount();
    const auto& cities = process().count.cities();
    ASSERT_GT(cities.size(), 2u);
    EXPECT_EQ(Map::selectedCity, cities[0].key);
    EXPECT_EQ(text("Canvas/Screen/featuredPanel/cityBand/cityText"), cities[0].key);
    seconds(kCityChange);
    EXPECT_EQ(Map::selectedCity, cities[1].key);
    // Past the last city it starts again with the first.
    process().currentCityId = static_cast<int>(cities.size()) - 1;
    seconds(kCityChange);
    EXPECT_EQ(Map::selectedCity, cities[0].key);
    // The featured list shows every party of the city, most first.
    engine::GameObject* list = engine::GameObject::find("Canvas/Screen/featuredPanel/partiesContent");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(static_cast<int>(list->children().size()), cities[0].record["survey"].count());
}

TEST_F(ElectionProcessTest, AfterTheCountTheTickerOnlyRepeatsTheWinner) {
    loadCount();
    tap("Canvas/Screen/finishButton");
    frames(30);
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    seconds(30);
    const std::string winnerLine = Lang::text("VOTE_COUNT_FINISHED_MESSAGE",
                                              {CurrentGame::partyData()[process().winnerPartyName]["name"].str()});
    engine::GameObject* newest = process().lastBottomDetailItem.get();
    ASSERT_NE(newest, nullptr);
    EXPECT_EQ(text(engine::PathInput::pathOf(newest)), winnerLine);
    engine::GameObject* bar = process().bottomDetailBar.get();
    EXPECT_LT(bar->children().size(), 40u) << "old items are destroyed";
}

TEST_F(ElectionProcessTest, TheMapViewHandsOverTheReliefAndATapFeaturesACity) {
    loadCount();
    engine::Camera* mapCamera = process().mapCamera.get();
    ASSERT_NE(mapCamera, nullptr);
    EXPECT_TRUE(mapCamera->targetTexture) << "the map first shows on the studio screen";
    EXPECT_FALSE(process().cameraRig->getComponent<MapCamera>()->enabled());

    tap("Canvas/Screen/tvMapButton");
    seconds(1.3f);
    EXPECT_TRUE(process().mapState);
    EXPECT_EQ(text("Canvas/Screen/tvMapButton"), Lang::text("MAP"));
    EXPECT_FALSE(mapCamera->targetTexture);
    EXPECT_TRUE(process().cameraRig->getComponent<MapCamera>()->enabled());
    EXPECT_FALSE(process().tvCamera->gameObject().activeSelf());

    // A press and release on a province features it; the city change stands still meanwhile.
    const std::string city = "KONYA";
    ASSERT_NE(Map::selectedCity, city);
    engine::GameObject* node = process().mapRoot->findChild(city);
    ASSERT_NE(node, nullptr);
    const engine::Vector3 at = mapCamera->worldToScreenPoint(node->transform().position());
    script().click(engine::Time::frameCount() + 1, {at.x, at.y});
    frames(4);
    EXPECT_EQ(Map::selectedCity, city);
    EXPECT_EQ(text("Canvas/Screen/featuredPanel/cityBand/cityText"), city);
    seconds(kCityChange + 1);
    EXPECT_EQ(Map::selectedCity, city);

    tap("Canvas/Screen/tvMapButton");
    seconds(1.3f);
    EXPECT_FALSE(process().mapState);
    EXPECT_EQ(text("Canvas/Screen/tvMapButton"), Lang::text("TV"));
    EXPECT_TRUE(mapCamera->targetTexture);
    EXPECT_TRUE(process().tvCamera->gameObject().activeSelf());
    EXPECT_FALSE(process().cameraRig->getComponent<MapCamera>()->enabled());
}

TEST_F(ElectionProcessTest, BadContentIsCountedAsFarAsItGoes) {
    // No tick time: the count falls back to a sane step instead of spinning.
    ContentsData::json()["commonParams"].remove("electionProcessTickTime");
    // A province of the relief the game's map lacks, and a party without a colour.
    CurrentGame::Map().remove("VAN");
    const std::string party = player();
    CurrentGame::partyData()[party].remove("color");
    makeWinner(party);
    loadCount();
    EXPECT_EQ(process().tickTime, ElectionProcess::kDefaultTickTime);
    EXPECT_EQ(process().count.city("VAN"), nullptr);
    seconds(kTotal + 1);
    ASSERT_TRUE(process().openingChestsCompleted);
    EXPECT_EQ(process().winnerPartyName, party);
    // Where the colourless party leads, its provinces show the neutral grey.
    int grey = 0;
    for (const CountCity& city : process().count.cities()) {
        if (process().count.getChamp(city.key, true)["name"].str() != CurrentGame::partyData()[party]["name"].str()) continue;
        const auto colour = process().mapRoot->findChild(city.key)->getComponent<engine::MeshRenderer>()->material.color;
        grey += colour.r == MapViews::kGrey.r && colour.g == MapViews::kGrey.g ? 1 : 0;
    }
    EXPECT_GT(grey, 0);
}

// The program can open the count before start-up has brought the content and any game: that
// state is not a fault. Times the content lacks once it is here, and a game without votes,
// are still told.
TEST_F(ElectionProcessTest, BeforeTheContentTheCountOpensQuietlyAndAfterItMissingTimesAndAMissingGameAreTold) {
    const JsonNode shipped = ContentsData::json();
    const JsonNode shippedMap = ContentsData::jsonMap();
    ContentsData::setJson(JsonNode::object());
    ContentsData::setJsonMap(JsonNode::object());
    CurrentGame::setJson(JsonNode::object());
    {
        engine::LogCapture log;
        loadCount();
        frames(3);
        EXPECT_FALSE(log.contains("commonParams"));
        EXPECT_FALSE(log.contains("no votes"));
        EXPECT_FALSE(log.contains("no game"));
        EXPECT_EQ(process().processEndTime, ElectionProcess::kDefaultTotalTime);
        EXPECT_EQ(process().tickTime, ElectionProcess::kDefaultTickTime);
    }

    // The content is here and the map document is not: the game has no votes anywhere.
    ContentsData::setJson(shipped);
    ContentsData::json()["commonParams"].remove("electionProcessTotalTime");
    {
        engine::LogCapture log;
        loadCount();
        frames(3);
        EXPECT_TRUE(log.contains("electionProcessTotalTime"));
        EXPECT_TRUE(log.contains("no game"));
        EXPECT_FALSE(log.contains("ADANA")) << "one line for the missing game, not one name per province";
    }

    // Once the map document is here too, the game made meanwhile has every city to count.
    ContentsData::setJsonMap(shippedMap);
    engine::LogCapture log;
    loadCount();
    frames(3);
    EXPECT_FALSE(log.contains("no game"));
    EXPECT_FALSE(log.contains("no votes for"));
    EXPECT_EQ(CurrentGame::Map().count(), shippedMap["cities"].count());
}

TEST_F(ElectionProcessTest, TheBottomBarsSpanAWidePhoneScreen) {
    engine::Renderer::setScreenSize(2340, 1080);
    loadCount();
    engine::UiSystem::layoutNow();
    for (const char* path : {"Canvas/Screen/bottomTitle", "Canvas/Screen/bottomDetailBar"}) {
        SCOPED_TRACE(path);
        engine::GameObject* bar = engine::GameObject::find(path);
        ASSERT_NE(bar, nullptr);
        const engine::Rect rect = bar->getComponent<engine::RectTransform>()->screenRect();
        EXPECT_NEAR(rect.x, 0.0f, 0.5f);
        EXPECT_NEAR(rect.xMax(), 2340.0f, 0.5f);
    }
}

TEST_F(ElectionProcessTest, TheFinalResultsStayClearOfTheSettingsGearAndTheButtons) {
    loadCount();
    tap("Canvas/Screen/finishButton");
    frames(30);
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    seconds(8);
    ASSERT_TRUE(exists("Canvas/Screen/nationalPanel/nationalResults"));
    engine::UiSystem::layoutNow();
    const auto rectOf = [](const char* path) {
        engine::GameObject* object = engine::GameObject::find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? object->getComponent<engine::RectTransform>()->screenRect() : engine::Rect{};
    };
    const engine::Rect panel = rectOf("Canvas/Screen/nationalPanel");
    const engine::Rect gear = rectOf("Canvas/Screen/settingsButton");
    const engine::Rect finish = rectOf("Canvas/Screen/finishButton");
    EXPECT_GE(gear.y, panel.yMax()) << "the gear stands above the results, not over them";
    EXPECT_GE(panel.y, finish.yMax()) << "the results end above the buttons";
    EXPECT_LE(panel.xMax(), static_cast<float>(kWidth));
}

}  // namespace
}  // namespace vorn::test
