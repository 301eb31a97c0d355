// Election day over the headquarters: the days run out, the cinematic ends on Continue, which
// opens the count; after a won count the balcony runs and Continue returns to normal play.
#include <gtest/gtest.h>

#include <string>

#include "election/election_day_overlay.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "hq/building/hq.h"
#include "state/calendar.h"
#include "state/current_game.h"
#include "state/election_day.h"
#include "state/lang.h"
#include "state/scene_names.h"
#include "tests/election/election_fixture.h"

namespace vorn::test {
namespace {

class ElectionDayOverlayTest : public ElectionTest {
protected:
    static ElectionDayOverlay* overlay() {
        engine::GameObject* root = engine::GameObject::find("ElectionDay");
        return root ? root->getComponent<ElectionDayOverlay>() : nullptr;
    }
    // Loads the headquarters and waits for the overlay's cinematic to end.
    static void awaitOverlay() {
        load(std::string(SceneNames::kHQ));
        for (int i = 0; i < 3000 && !(overlay() && overlay()->ready()); ++i) frames(1);
        ASSERT_NE(overlay(), nullptr);
        ASSERT_TRUE(overlay()->ready());
    }
    static void awaitScene(std::string_view scene) {
        for (int i = 0; i < 300 && engine::SceneManager::activeSceneName() != scene; ++i) frames(1);
        EXPECT_EQ(engine::SceneManager::activeSceneName(), scene);
    }
};

TEST_F(ElectionDayOverlayTest, TheLastDayOpensTheOverlayAndContinueStartsTheCount) {
    lastDayPassed();
    awaitOverlay();
    EXPECT_EQ(ElectionDay::state(), ElectionStates::START);
    EXPECT_EQ(text("ElectionDayCanvas/upperBanner/titleText"), Lang::text("BREAKING_NEWS"));
    EXPECT_EQ(text("ElectionDayCanvas/lowerBanner/infoText"),
              Lang::text("ELECTION_DAY_MESSAGE", {Calendar::electionPeriodYear(-1)}));
    // The headquarters' own canvas and controls are out of the way meanwhile.
    EXPECT_FALSE(exists("Canvas"));
    EXPECT_FALSE(HQ::instance->enabled());

    EXPECT_FALSE(tap("ElectionDayCanvas/continueButton").hit.empty());
    awaitScene(SceneNames::kElectionProcess);
    EXPECT_EQ(ElectionDay::state(), ElectionStates::PROCESS);
}

TEST_F(ElectionDayOverlayTest, AWonCountEndsOnTheBalconyAndContinueReturnsToPlay) {
    ElectionDay::state() = ElectionStates::BALCONY;
    awaitOverlay();
    EXPECT_EQ(text("ElectionDayCanvas/lowerBanner/infoText"),
              Lang::text("ELECTION_DAY_BALCONY_MESSAGE", {CurrentGame::leaderName()}));
    EXPECT_TRUE(HQ::instance->balconyGuysDone) << "the crowd gathered before the camera moved";
    ASSERT_TRUE(overlay()->supportSound);
    EXPECT_TRUE(overlay()->supportSound->clip()) << "the crowd's cheer";
    tap("ElectionDayCanvas/continueButton");
    awaitScene(SceneNames::kHQ);
    frames(5);
    EXPECT_EQ(ElectionDay::state(), ElectionStates::NONE);
}

}  // namespace
}  // namespace vorn::test
