/*
 * Sets up a playable campaign for tests and gives them shortcuts for adverts, reported events and
 * game state. SetUp starts a new game, keeps a copy of its JSON, enters the HQ scene and connects
 * analytics to the events sink. Time moves only as the helpers call seconds, so the adverts follow
 * the short durations in the settings installed here. startAds has to run before watchVideo, which
 * needs an advert already on screen.
 */
#include "tests/campaign/campaign_fixture.h"

#include <variant>

#include "campaign/map/map.h"
#include "core/ads_manager.h"
#include "core/analytics_utils.h"
#include "engine/core/scene.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "services/ads/ad_overlay.h"
#include "services/analytics/analytics_service.h"
#include "state/current_game.h"
#include "state/scene_names.h"

namespace vorn::test {
namespace {

constexpr const char* kAds = R"({
  "interstitial": {"active": false},
  "rewarded": {"active": true, "networkOrder": ["kestrel", "osprey"], "kestrel": {"androidAppId": "k-video"},
               "osprey": {"placementName": "rewardedVideo"}},
  "specialRewarded": {"active": false}})";

}  // namespace

void CampaignTest::SetUp() {
    ScreenTest::SetUp();
    for (const std::string& name : {std::string(SceneNames::kHQ), std::string(SceneNames::kMap),
                                    std::string(SceneNames::kMeeting), std::string(SceneNames::kPenalty),
                                    std::string(SceneNames::kTV), std::string(SceneNames::kLaw),
                                    std::string(SceneNames::kBoard), std::string(SceneNames::kCity),
                                    SceneNames::road(2)}) {
        // Names already registered keep their own scene. The rest get an empty one and are noted
        // in standIns_, so TearDown removes just those.
        if (engine::SceneRegistry::has(name)) continue;
        engine::SceneRegistry::add(name, [] {});
        standIns_.push_back(name);
    }
    engine::Settings::setCurrent(engine::Settings::fromText(
        R"({"ads": {"fillRate": 1, "initSeconds": 0.1, "loadSeconds": 0.1, "interstitialSeconds": 1, "rewardedSeconds": 1}})",
        "test settings"));
    newGame("AUP");
    // A deep copy, because the current game changes as the test plays on.
    fresh_ = CurrentGame::json().deepCopy();
    ASSERT_TRUE(engine::SceneManager::loadNow(std::string(SceneNames::kHQ)));
    host = engine::GameObject::create("VornRules");
    // The host has to survive the scene changes a test makes, since it carries the analytics and
    // later the adverts.
    host->dontDestroyOnLoad();
    host->addComponent<AnalyticsUtils>();
    AnalyticsUtils::isReady = true;
    Map::installAnalyticsSource();
    services::AnalyticsService::addSink(events);
    makeCanvas();
}

void CampaignTest::TearDown() {
    // The sink goes first, so that nothing reported while the screen is taken down reaches it.
    services::AnalyticsService::removeSink(events);
    ScreenTest::TearDown();
    for (const std::string& name : standIns_) engine::SceneRegistry::remove(name);
    engine::Settings::setCurrent(engine::Settings());
}

std::string CampaignTest::scene() { return engine::SceneManager::activeSceneName(); }

void CampaignTest::makeCanvas() { engine::UiFactory::canvas("Canvas"); }

void CampaignTest::startAds() {
    AdsManager::create(*host, JsonNode::parse(kAds).document.value());
    // Starting and loading take 0.1 seconds each in the settings, so half a second leaves room for
    // both.
    seconds(0.5f);
    ASSERT_TRUE(AdsManager::isRewardedReady());
}

void CampaignTest::watchVideo() {
    services::AdOverlay* overlay = services::AdOverlay::showing();
    ASSERT_NE(overlay, nullptr) << "no advert on screen";
    // Steps just past the remaining time before the close button is looked up and clicked.
    seconds(overlay->secondsLeft() + 0.1f);
    engine::GameObject* close = engine::GameObject::find("AdOverlay/Panel/CloseButton");
    ASSERT_NE(close, nullptr);
    close->getComponent<engine::Button>()->click();
    seconds(0.1f);
}

std::vector<std::string> CampaignTest::reported() const {
    std::vector<std::string> names;
    for (const auto& name : events->names()) {
        // rfind limited to position 0 tests for a prefix.
        if (name.rfind("minigame_", 0) == 0) names.push_back(name);
    }
    return names;
}

// Returns the first int or float score among events of that name, passing over those without one;
// -1000 means none was found.
float CampaignTest::reportedScore(const std::string& name) const {
    for (const auto& event : events->events()) {
        if (event.name != name) continue;
        if (const auto* score = event.param("score")) {
            if (const auto* value = std::get_if<int>(score)) return static_cast<float>(*value);
            if (const auto* value = std::get_if<float>(score)) return *value;
        }
    }
    return -1000.0f;
}

float CampaignTest::share(const std::string& city) {
    return CurrentGame::getVotes(city, false)[CurrentGame::partyShortName()].n();
}

int CampaignTest::summaryLines() { return CurrentGame::json()["daySummary"].count(); }

// Hands out another copy, so fresh_ stays untouched and the game can be restored repeatedly.
void CampaignTest::restoreGame() const { CurrentGame::setJson(fresh_.deepCopy()); }

int CampaignTest::dayBudgetChange() {
    // nextDay changes more than the budget, so the whole game is saved first and put back after
    // measuring. A budget going from 100 to 130 gives 30.
    const JsonNode saved = CurrentGame::json().deepCopy();
    const int before = CurrentGame::budget();
    CurrentGame::nextDay();
    const int change = CurrentGame::budget() - before;
    CurrentGame::setJson(saved);
    return change;
}

}  // namespace vorn::test
