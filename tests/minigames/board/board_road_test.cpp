// The board on the game's own road, with the real headquarters around it.
#include <gtest/gtest.h>

#include "core/scene_transition.h"
#include "hq/building/hq_screen.h"
#include "services/avatar/avatar.h"
#include "state/current_game.h"
#include "state/scene_names.h"
#include "tests/minigames/board/board_fixture.h"

namespace vorn::test {
namespace {

// Adds the real headquarters scene and the avatar templates to the board fixture, since this test
// goes through both scenes.
class BoardRoadTest : public BoardTest {
protected:
    void SetUp() override {
        BoardTest::SetUp();
        services::registerAvatarTemplates();
        HQScreen::registerScene();
    }
};

TEST_F(BoardRoadTest, ANewPartyIsSentToTheBoardBeforeItPlaysAndAWonBoardLetsItStayInTheHeadquarters) {
    ASSERT_FALSE(CurrentGame::hasPolitics());
    SceneTransition::load(SceneNames::kHQ);
    seconds(2.0f);
    ASSERT_EQ(scene(), "Board") << "the headquarters sends a party without politics to the board";
    // The headquarters loaded the board here, not loadBoard, so the camera's flight has to be
    // waited out by hand.
    seconds(3.6f);
    EXPECT_TRUE(board().forPolitics());
    answerMessage("WELLCOME_TO_YOUR_PARTY_INFO");
    finishPolitics();
    answerMessage("CHANGE_POLITICS_START_BOARD");
    endWith(75.0f);
    answerMessage("CHANGE_POLITICS_SUCCESS_BOARD");
    EXPECT_TRUE(CurrentGame::hasPolitics());
    // Longer than the 2 s in which the headquarters sent the party away above, so a second
    // redirect would have happened by now.
    seconds(3.0f);
    EXPECT_EQ(scene(), "HQ") << "with its politics chosen the party stays to play";
}

}  // namespace
}  // namespace vorn::test
