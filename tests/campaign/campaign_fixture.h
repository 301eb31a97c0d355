#pragma once
// A new game on the shipped documents with the UI on a 1920x1080 screen, scripted input,
// analytics recorded in memory and the advertising stand-ins answering at once, for the
// map and the action dialogs.
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/vector.h"
#include "engine/input/scripted_input.h"
#include "services/analytics/event_sink.h"
#include "tests/state/rules/rules_fixture.h"

namespace vorn::test {

class CampaignTest : public RulesTest {
protected:
    void SetUp() override;
    void TearDown() override;

    static void frames(int n);
    static void seconds(float s);
    // Presses and releases at a screen point (pixels from the bottom left).
    void tapAt(engine::Vector2 at);
    // Taps the centre of an active UI object through the pointer path.
    void tap(const std::string& path);
    static engine::GameObject* find(const std::string& path);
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
    // What one passed day does to the budget of a new game (buildings' income less salaries).
    static int dayBudgetChange();

    engine::ScriptedInput* script = nullptr;
    engine::GameObject* host = nullptr;
    std::shared_ptr<services::MemoryEventSink> events = std::make_shared<services::MemoryEventSink>();
};

}  // namespace vorn::test
