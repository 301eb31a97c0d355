#pragma once
// The screen fixture with a new game, analytics recorded in memory, the advertising stand-ins
// answering quickly, and stand-ins for the screens an action loads that live elsewhere.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "services/analytics/event_sink.h"
#include "tests/support/screen_fixture.h"

namespace vorn::test {

class CampaignTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static engine::GameObject* find(const std::string& path) { return engine::GameObject::find(path); }
    static std::string scene();
    // A "Canvas" for dialogs opened without a screen.
    static void makeCanvas();
    // Starts the advertising component; a rewarded video then needs `watchVideo`.
    void startAds();
    // Watches the advert on screen to its end and closes it.
    static void watchVideo();
    // The names of the mini-game events sent to analytics so far.
    std::vector<std::string> reported() const;
    float reportedScore(const std::string& name) const;
    // The player's share in a city ("" = national).
    static float share(const std::string& city);
    static int summaryLines();
    // What one passed day does to the budget of this game (buildings' income less salaries).
    static int dayBudgetChange();
    // Back to the game as it was when the case began.
    void restoreGame() const;

    engine::GameObject* host = nullptr;
    std::shared_ptr<services::MemoryEventSink> events = std::make_shared<services::MemoryEventSink>();

private:
    std::vector<std::string> standIns_;
    JsonNode fresh_;
};

}  // namespace vorn::test
