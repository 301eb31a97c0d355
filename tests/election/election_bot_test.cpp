// The bot plays election night by taps: from the overlay over the headquarters through the
// count and the score back to the headquarters, sure or unsure.
#include <gtest/gtest.h>

#include <string>

#include "election/election_bot.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "state/calendar.h"
#include "state/election_day.h"
#include "state/scene_names.h"
#include "tests/election/election_fixture.h"

namespace vorn::test {
namespace {

class ElectionBotTest : public ElectionTest {
protected:
    // Plays from the last day's headquarters until the next period's headquarters.
    void play(float skill) {
        const int period = Calendar::electionPeriod();
        lastDayPassed();
        engine::GameObject* host = engine::GameObject::create("ElectionBot");
        host->dontDestroyOnLoad();
        host->addComponent<ElectionBot>(script(), skill);
        load(std::string(SceneNames::kHQ));
        bool sawCount = false;
        bool sawMapView = false;
        for (int i = 0; i < 20000 && Calendar::electionPeriod() == period; ++i) {
            frames(1);
            sawCount = sawCount || ElectionProcess::instance;
            sawMapView = sawMapView || (ElectionProcess::instance && ElectionProcess::instance->mapState);
        }
        for (int i = 0; i < 2000 && engine::SceneManager::activeSceneName() != SceneNames::kHQ; ++i) frames(1);
        EXPECT_TRUE(sawCount);
        EXPECT_EQ(sawMapView, skill < 0.5f);
        EXPECT_EQ(Calendar::electionPeriod(), period + 1);
        EXPECT_EQ(engine::SceneManager::activeSceneName(), SceneNames::kHQ);
        host->destroy();
    }
};

TEST_F(ElectionBotTest, ASureBotSkipsToTheResultAndReturnsToTheHeadquarters) { play(1.0f); }

TEST_F(ElectionBotTest, AnUnsureBotWatchesTheMapAndRefusesTheFirstSkip) { play(0.2f); }

}  // namespace
}  // namespace vorn::test
