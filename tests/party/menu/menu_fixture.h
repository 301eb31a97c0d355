#pragma once
// The party screens on a fresh process whose start-up has finished, with helpers to fill
// save slots the way earlier games left them.
#include <string>
#include <string_view>

#include "base/json_node.h"
#include "tests/support/screen_fixture.h"

namespace vorn::test {

class MenuTest : public ScreenTest {
protected:
    void SetUp() override;

    // A game of `party` led by `leader`, written into `slot` as a save leaves it.
    static void storeGame(int slot, std::string_view leader, std::string_view party = "BYP", int daysLeft = 50);
    // A slot whose text is not a game document.
    static void storeBroken(int slot);
    // The document a slot holds; null when it holds none.
    static JsonNode slotDocument(int slot);
    // What the customisation screen leaves in the game document for a custom party.
    static void customised(std::string_view leader);
    // The line of the open load dialog that shows slot number `shown` (1 is slot 0).
    static std::string linePath(int shown) {
        return "Canvas/LoadGameDialog/insideBgr/itemContents/slot" + std::to_string(shown);
    }
};

}  // namespace vorn::test
