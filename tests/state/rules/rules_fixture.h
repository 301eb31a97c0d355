#pragma once
// The game fixture with stand-ins for the screens the day cycle loads, "HQ" loaded.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/json_node.h"
#include "tests/support/game_fixture.h"

namespace vorn::test {

JsonNode readContent(std::string_view file);

class RulesTest : public GameTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new game for a party ("" keeps the document's default tag).
    static void newGame(std::string_view party, std::string_view partyName = "");
    static void loadScene(const std::string& name);
    static JsonNode commonParams();
    // Fills headquarters slots with rooms, floor 0 first.
    static void placeRooms(const std::vector<std::string>& prefabs);
};

}  // namespace vorn::test
