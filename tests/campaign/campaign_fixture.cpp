#include "tests/campaign/campaign_fixture.h"

#include <variant>

#include "campaign/map/map.h"
#include "core/ads_manager.h"
#include "core/analytics_utils.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "engine/render/renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "services/ads/ad_overlay.h"
#include "services/analytics/analytics_service.h"
#include "state/current_game.h"

namespace vorn::test {
namespace {

constexpr const char* kAds = R"({
  "interstitial": {"active": false},
  "rewarded": {"active": true, "networkOrder": ["kestrel", "osprey"], "kestrel": {"androidAppId": "k-video"},
               "osprey": {"placementName": "rewardedVideo"}},
  "specialRewarded": {"active": false}})";

}  // namespace

void CampaignTest::SetUp() {
    RulesTest::SetUp();
    engine::UiSystem::install();
    engine::Renderer::setScreenSize(1920, 1080);
    engine::Time::setTimeScale(1.0f);
    script = &engine::Input::useScript();
    engine::Settings::setCurrent(engine::Settings::fromText(
        R"({"ads": {"fillRate": 1, "initSeconds": 0.1, "loadSeconds": 0.1, "interstitialSeconds": 1, "rewardedSeconds": 1}})",
        "test settings"));
    AdsManager::intersitialResultAction = nullptr;
    AdsManager::rewardedResultAction = nullptr;
    host = engine::GameObject::create("VornRules");
    host->dontDestroyOnLoad();
    host->addComponent<AnalyticsUtils>();
    AnalyticsUtils::isReady = true;
    services::AnalyticsService::addSink(events);
    newGame("AUP");
    Map::selectedCity.clear();
    Map::canMiniGameRevive = true;
    engine::UiFactory::canvas("Canvas");
}

void CampaignTest::TearDown() {
    services::AnalyticsService::removeSink(events);
    AnalyticsUtils::isReady = false;
    AdsManager::intersitialResultAction = nullptr;
    AdsManager::rewardedResultAction = nullptr;
    Map::selectedCity.clear();
    Map::canMiniGameRevive = true;
    RulesTest::TearDown();
    engine::Settings::setCurrent(engine::Settings());
}

void CampaignTest::frames(int n) { engine::FrameLoop::runFrames(n); }

void CampaignTest::seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

void CampaignTest::tapAt(engine::Vector2 at) {
    script->click(engine::Time::frameCount() + 1, at);
    frames(2);
}

engine::GameObject* CampaignTest::find(const std::string& path) { return engine::GameObject::find(path); }

void CampaignTest::tap(const std::string& path) {
    engine::GameObject* object = find(path);
    ASSERT_NE(object, nullptr) << "nothing active at " << path;
    engine::UiSystem::layoutNow();
    tapAt(engine::UiFactory::rect(*object).screenRect().center());
}

void CampaignTest::startAds() {
    AdsManager::create(*host, JsonNode::parse(kAds).document.value());
    seconds(0.5f);
    ASSERT_TRUE(AdsManager::isRewardedReady());
}

void CampaignTest::watchVideo() {
    services::AdOverlay* overlay = services::AdOverlay::showing();
    ASSERT_NE(overlay, nullptr) << "no advert on screen";
    seconds(overlay->secondsLeft() + 0.1f);
    engine::GameObject* close = engine::GameObject::find("AdOverlay/Panel/CloseButton");
    ASSERT_NE(close, nullptr);
    close->getComponent<engine::Button>()->click();
    seconds(0.1f);
}

std::vector<std::string> CampaignTest::reported() const {
    std::vector<std::string> names;
    for (const auto& name : events->names()) {
        if (name.rfind("minigame_", 0) == 0) names.push_back(name);
    }
    return names;
}

int CampaignTest::dayBudgetChange() {
    const JsonNode saved = CurrentGame::json().deepCopy();
    const int before = CurrentGame::budget();
    CurrentGame::nextDay();
    const int change = CurrentGame::budget() - before;
    CurrentGame::setJson(saved);
    return change;
}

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

int CampaignTest::summaryLines() { return static_cast<int>(CurrentGame::json()["daySummary"].count()); }

}  // namespace vorn::test
