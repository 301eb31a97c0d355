/*
 * Brings a test to the state that start-up and earlier games would leave, without playing through
 * them. SetUp readies the scenes, storeGame and storeBroken write a slot's text straight into the
 * preferences, and customised fills the current game through its setters.
 */
#include "tests/party/menu/menu_fixture.h"

#include "base/secured_player_prefs.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "party/menu/menu_scenes.h"
#include "state/current_game.h"
#include "state/save_slots.h"

namespace vorn::test {

void MenuTest::SetUp() {
    ScreenTest::SetUp();
    MenuScenes::registerAll();
    VornRules::isInitialized = true;
}

void MenuTest::storeGame(int slot, std::string_view leader, std::string_view party, int daysLeft) {
    JsonNode game = JsonNode::object();
    game["leaderTag"] = "male";
    game["leaderName"] = leader;
    // The short name doubles as the first word of the long one: "BYP" gives "BYP Partisi".
    game["partyName"] = std::string(party) + " Partisi";
    game["partyShortName"] = party;
    game["daysLeft"] = daysLeft;
    game["electionPeriod"] = 1;
    SecuredPlayerPrefs::SetString("save_slot_" + std::to_string(slot), game.dump());
}

// The text stops inside a string value, so the slot is occupied but cannot be parsed.
void MenuTest::storeBroken(int slot) { SecuredPlayerPrefs::SetString("save_slot_" + std::to_string(slot), "{\"leaderName\": \"cut"); }

JsonNode MenuTest::slotDocument(int slot) {
    SaveSlots::Slot read = SaveSlots::read(slot);
    return read.document ? *read.document : JsonNode{};
}

void MenuTest::customised(std::string_view leader) {
    // Clearing first keeps values of a game used earlier in the same test out of the new one.
    CurrentGame::clearAll();
    CurrentGame::setLeaderTag("male");
    CurrentGame::setLeaderName(leader);
    CurrentGame::setPartyName("Yeni Ufuk Partisi");
    CurrentGame::setPartyShortName("YUP");
    CurrentGame::setPartySlotData("logo", 3);
}

}  // namespace vorn::test
