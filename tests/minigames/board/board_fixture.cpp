/*
 * Brings the board scene up and plays it for the tests: it loads the scene, answers messages,
 * fills the politics pages, makes members stand and ends the meeting. Input goes through the
 * scripted pointer, while scores and time are set on the board directly. loadBoard comes first,
 * because the other board helpers use the instance it creates.
 */
#include "tests/minigames/board/board_fixture.h"

#include "core/scene_transition.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/camera.h"
#include "minigames/board/board_screen.h"
#include "state/board_request.h"
#include "state/contents_data.h"
#include "state/lang.h"
#include "state/scene_names.h"

namespace vorn::test {

void BoardTest::SetUp() {
    CampaignTest::SetUp();
    BoardScreen::registerScene();
}

void BoardTest::loadBoard(bool forPolitics) {
    // Set before the load, so that the new board finds it when it starts.
    BoardRequest::forPolitics = forPolitics;
    // As the game loads it: time runs again even when a message had stopped it.
    SceneTransition::load(SceneNames::kBoard);
    frames(2);
    ASSERT_NE(Board::instance.get(), nullptr);
    seconds(3.6f);
}

Board& BoardTest::board() { return *Board::instance.get(); }

bool BoardTest::messageShown() { return find("Canvas/MessageDialog") != nullptr; }

void BoardTest::answerMessage(const char* key) {
    // A failed ASSERT leaves this helper alone; the calling test goes on to its next line.
    ASSERT_TRUE(messageShown()) << "no message; expected " << key;
    EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/messageText"), Lang::text(key));
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    seconds(0.5f);
}

void BoardTest::fillPage(int count) {
    for (int slot = 0; slot < count; ++slot) {
        // Looked up on each pass, so the drag takes whatever stands first in the pool by then.
        // With a count of 0 the page is just passed with Next.
        const std::string item = engine::PathInput::pathOf(find("Canvas/PoliticsDialog/frame/selectionRoot")->child(0));
        const std::string target = "Canvas/PoliticsDialog/frame/selectedItems/slot" + std::to_string(slot);
        const engine::Vector2 from = engine::PathInput::screenPoint(engine::PathInput::find(item));
        const engine::Vector2 to = engine::PathInput::screenPoint(engine::PathInput::find(target));
        drag(item, to - from);
    }
    tap("Canvas/PoliticsDialog/frame/nextButton");
}

void BoardTest::finishPolitics() {
    fillPage(3);
    fillPage(3);
    fillPage(0);
    seconds(0.5f);
}

// Needs a member of the wanted kind among those waiting, as the loop ends on nothing else. The
// kind is read after stand(), and the pointer is used after the erase, so the waiting list must
// not be the member's owner.
Muhalif& BoardTest::standUp(bool supporter) {
    Board& hall = board();
    while (true) {
        Muhalif* member = hall.muhalifs.front().get();
        hall.muhalifs.erase(hall.muhalifs.begin());
        const float before = hall.health();
        member->stand();
        if (member->isSupporter == supporter) return *member;
        member->preSit();
        member->sit();
        hall.setHealth(before);
    }
}

void BoardTest::click(Muhalif& member) {
    const engine::Vector3 chest = member.transform().position() + engine::Vector3{0, 1.1f, 0};
    const engine::Vector3 at = board().mainCamera->worldToScreenPoint(chest);
    // The click is set for the next frame, and two frames are run so that it is handled before the
    // caller goes on.
    script().click(engine::Time::frameCount() + 1, {at.x, at.y});
    frames(2);
}

void BoardTest::endWith(float s) {
    // The score goes in before the time runs out, because the end of the time settles the meeting
    // with the score it finds.
    board().setHealth(s);
    board().setShowTime(0.0f);
    seconds(5.5f);
}

void BoardTest::quietLevel() {
    // Changes the content's own first level, so it has to be called before loadBoard.
    JsonNode level = ContentsData::board()["levels"][0];
    level["waitMin"] = 1000.0f;
    level["waitMax"] = 1000.0f;
}

}  // namespace vorn::test
