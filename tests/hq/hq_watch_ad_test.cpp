#include <gtest/gtest.h>

#include "core/ads_manager.h"
#include "engine/core/game_object.h"
#include "engine/platform/settings.h"
#include "engine/ui/button.h"
#include "services/ads/ad_overlay.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "tests/hq/hq_fixture.h"

namespace vorn::test {
namespace {

constexpr const char* kAds = R"({
  "interstitial": {"active": false},
  "rewarded": {"active": true, "networkOrder": ["kestrel"], "kestrel": {"androidAppId": "k-video"}},
  "specialRewarded": {"active": false}})";

class HqWatchAdTest : public HqTest {
protected:
    void SetUp() override {
        HqTest::SetUp();
        engine::Settings::setCurrent(engine::Settings::fromText(
            R"({"ads": {"fillRate": 1, "initSeconds": 0.1, "loadSeconds": 0.1, "interstitialSeconds": 1, "rewardedSeconds": 1}})",
            "test settings"));
        newGame();
        engine::GameObject* host = engine::GameObject::create("VornRules");
        host->dontDestroyOnLoad();
        AdsManager::create(*host, JsonNode::parse(kAds).document.value());
        loadHq();
        tap("Canvas/Screen/actionsPanel/foldButton");
        seconds(1.5f);
    }
    void TearDown() override {
        HqTest::TearDown();
        engine::Settings::setCurrent(engine::Settings());
    }
    static void closeVideo() {
        engine::GameObject* close = engine::GameObject::find("AdOverlay/Panel/CloseButton");
        ASSERT_NE(close, nullptr);
        close->getComponent<engine::Button>()->click();
        seconds(0.5f);
    }
};

TEST_F(HqWatchAdTest, AWatchedVideoGivesTheBudgetAndAnAbandonedOneNothing) {
    const int start = CurrentGame::budget();
    const int reward = ContentsData::commonParams()["budgetForAd"].i();
    tap("Canvas/Screen/actionsPanel/buttons/watchAdButton");
    services::AdOverlay* overlay = services::AdOverlay::showing();
    ASSERT_NE(overlay, nullptr);
    seconds(overlay->secondsLeft() + 0.1f);
    closeVideo();
    EXPECT_EQ(CurrentGame::budget(), start + reward);

    seconds(1.5f);
    tap("Canvas/Screen/actionsPanel/buttons/watchAdButton");
    ASSERT_NE(services::AdOverlay::showing(), nullptr);
    closeVideo();
    EXPECT_EQ(CurrentGame::budget(), start + reward);
}

}  // namespace
}  // namespace vorn::test
