// The screen fixture drives a scene on the real frame by path, as a player's pointer would.
#include "tests/support/screen_fixture.h"

#include "engine/core/scene.h"
#include "state/contents_data.h"
#include "state/game_messages.h"
#include "ui/screen_frame.h"

namespace vorn::test {
namespace {

class ScreenFixtureTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        // The builder lambda captures this test object, so the scene must leave the registry
        // before the object is destroyed; TearDown sees to that.
        engine::SceneRegistry::add("FixtureProbe", [this] {
            ScreenOptions options;
            options.budgetVisible = true;
            options.calendar = true;
            // Nothing is recorded when the question opens. The answer is pushed once the dialog
            // calls back, so an entry in answers proves that the button tap reached the callback.
            options.onBack = [this] { GameMessages::ask("GAME_WILL_BE_SAVED_AND_START_NEW_GAME", [this](bool ok) {
                answers.push_back(ok);
            }); };
            ScreenFrame::build(options);
        });
    }
    void TearDown() override {
        // Taken out first, while the members the builder points to and the base fixture's set-up
        // are still there.
        engine::SceneRegistry::remove("FixtureProbe");
        ScreenTest::TearDown();
    }
    std::vector<bool> answers;
};

TEST_F(ScreenFixtureTest, ANewGameShowsOnTheFrameAndTapsGoThroughWhatLiesOnTop) {
    newGame("KLP");
    load("FixtureProbe");
    EXPECT_EQ(text("Canvas/Stocks/budgetArea"), std::to_string(ContentsData::commonParams()["startBudget"].i()));
    EXPECT_EQ(text("Canvas/Calendar/daysLeftText"), std::to_string(ContentsData::commonParams()["totalDays"].i()));

    // rfind with position 0 matches only at the start, so this is a prefix test: the hit may be
    // the button itself or an object below it.
    EXPECT_EQ(tap("Canvas/backButton").hit.rfind("Canvas/backButton", 0), 0u);
    seconds(0.5f);
    ASSERT_TRUE(exists("Canvas/MessageDialog"));
    // The question lies over the back button: a second tap there reaches the dialog's backdrop.
    EXPECT_EQ(tap("Canvas/backButton").hit, "Canvas/MessageDialog");
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    seconds(0.5f);
    EXPECT_FALSE(exists("Canvas/MessageDialog"));
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(ScreenFixtureTest, AMissingObjectIsAnErrorNamingItsPath) {
    load("FixtureProbe");
    try {
        tap("Canvas/nowhere");
        // Reached only when tap returns normally. FAIL leaves the function, so a silent miss
        // cannot pass as a success.
        FAIL() << "tapped nothing";
    } catch (const engine::PathInput::Error& error) {
        EXPECT_NE(std::string(error.what()).find("Canvas/nowhere"), std::string::npos);
    }
}

}  // namespace
}  // namespace vorn::test
