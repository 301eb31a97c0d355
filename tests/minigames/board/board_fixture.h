#pragma once
// The campaign fixture with the real board screen: loads "Board" as a board day or as a
// politics meeting and answers its messages through the pointer.
#include <string>

#include "minigames/board/board.h"
#include "tests/campaign/campaign_fixture.h"

namespace vorn::test {

class BoardTest : public CampaignTest {
protected:
    void SetUp() override;

    // Loads the board and waits out the camera's flight to the opening message.
    void loadBoard(bool forPolitics);
    static Board& board();
    // Taps OK on the message on screen; fails the test when it does not show `key`.
    void answerMessage(const char* key);
    static bool messageShown();
    // Drags the pool's first choices into the three slots and finishes the page with Next.
    void fillPage(int count);
    void finishPolitics();
    // Members of the middle blocks, seated and waiting, stood up one by one until one of
    // the wanted kind stands; the others are sat down again and their points undone.
    Muhalif& standUp(bool supporter);
    // Clicks the member's chest through the scripted pointer.
    void click(Muhalif& member);
    // Ends the meeting with the score `s` and waits for the camera to reach the result.
    void endWith(float s);
    // A level whose members stand up only when a case says so.
    static void quietLevel();
};

}  // namespace vorn::test
