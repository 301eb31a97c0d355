/*
 * Prepares a game that the rule tests can run without real screens. SetUp() registers empty scenes
 * under the names in kScenes and loads "HQ", and TearDown() removes the same names. The helpers
 * then build a new game and fill its headquarters directly in the game's document.
 */
#include "tests/state/rules/rules_fixture.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "state/contents_data.h"
#include "state/current_game.h"

namespace vorn::test {

namespace {
const char* const kScenes[] = {"HQ", "Map", "Board", "City", "Customize", "Meeting"};
}

JsonNode readContent(std::string_view file) { return shippedDocument(file); }

void RulesTest::SetUp() {
    GameTest::SetUp();
    for (const char* scene : kScenes) engine::SceneRegistry::add(scene, [] {});
    loadScene("HQ");
}

void RulesTest::TearDown() {
    GameTest::TearDown();
    for (const char* scene : kScenes) engine::SceneRegistry::remove(scene);
}

void RulesTest::newGame(std::string_view party, std::string_view partyName) {
    CurrentGame::clearAll();
    CurrentGame::setJson(JsonNode::object());
    if (!party.empty()) CurrentGame::setPartyShortName(party);
    if (!partyName.empty()) CurrentGame::setPartyName(partyName);
    // The result is dropped: the call is there to build the map now, before a test reads or edits
    // cities.
    CurrentGame::Map();
}

void RulesTest::loadScene(const std::string& name) { ASSERT_TRUE(engine::SceneManager::loadNow(name)); }

JsonNode RulesTest::commonParams() { return ContentsData::json()["commonParams"]; }

void RulesTest::placeRooms(const std::vector<std::string>& prefabs) {
    std::size_t next = 0;
    for (const JsonNode& floor : CurrentGame::HQ()["floors"]) {
        // A slot is a handle into the game's document, not a copy, so writing to it changes the
        // headquarters even though the loop variable is a value.
        for (JsonNode slot : floor["slots"]) {
            // Checked before a slot is touched, so with fewer prefabs than empty slots the
            // remaining ones stay empty. If the last prefab takes the last slot, the loops simply
            // end and the assertion below passes.
            if (next == prefabs.size()) return;
            if (slot["prefab"].str() != "empty") continue;
            slot["prefab"] = prefabs[next++];
        }
    }
    ASSERT_EQ(next, prefabs.size()) << "not enough empty slots";
}

}  // namespace vorn::test
