// A friend's game: what a typed code and a backend reply become, and that the invited game
// is never the active game of a later run.
#include <gtest/gtest.h>

#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "party/menu/invited_game.h"
#include "state/current_game.h"
#include "state/permanent.h"
#include "tests/party/menu/menu_fixture.h"

namespace vorn::test {
namespace {

class InvitedGameTest : public MenuTest {};

// Wraps a text the way read() expects it, encrypted under "data", so a test can choose exactly
// what comes out after decryption.
JsonNode replyWith(const std::string& plain) {
    JsonNode reply = JsonNode::object();
    reply["data"] = Encryption::Encrypt(plain);
    return reply;
}

TEST_F(InvitedGameTest, ACodeIsDigitsAboveZero) {
    EXPECT_EQ(InvitedGame::parseCode("8"), 8);
    // Spaces around the digits are dropped. A text of spaces alone leaves nothing and is refused
    // below.
    EXPECT_EQ(InvitedGame::parseCode(" 1234 "), 1234);
    // Signs are refused even where the number would be valid, as in "+3". The list also holds a
    // digit three from another script and twenty nines, which is more than 64 bits can hold and
    // must not wrap round to some valid code.
    for (const char* bad : {"", " ", "0", "-3", "+3", "12a", "1.5", "٣", "99999999999999999999"}) {
        EXPECT_FALSE(InvitedGame::parseCode(bad)) << bad;
    }
}

TEST_F(InvitedGameTest, OnlyAReplyHoldingAGameDocumentLoads) {
    // No reply and a reply without "data" both count as an unknown code. Once "data" is present
    // but unusable the result is Broken instead.
    EXPECT_EQ(InvitedGame::read(JsonNode{}).status, InvitedGame::Status::NotFound);
    EXPECT_EQ(InvitedGame::read(JsonNode::object()).status, InvitedGame::Status::NotFound);
    JsonNode notEnveloped = JsonNode::object();
    notEnveloped["data"] = "not an envelope";
    EXPECT_EQ(InvitedGame::read(notEnveloped).status, InvitedGame::Status::Broken);
    // Decrypts well but is cut off in the middle of a string, so it fails as JSON.
    EXPECT_EQ(InvitedGame::read(replyWith("{\"leaderName\": \"cut")).status, InvitedGame::Status::Broken);
    EXPECT_EQ(InvitedGame::read(replyWith(R"({"gold":"90"})")).status, InvitedGame::Status::Broken) << "a profile is no game";
    const InvitedGame::Result good =
        InvitedGame::read(replyWith(R"({"leaderName":"Dost","partyName":"Dost Partisi","partyShortName":"DP"})"));
    // Stops the test before the game is read, as a result that did not load has no leader to
    // compare.
    ASSERT_EQ(good.status, InvitedGame::Status::Loaded);
    EXPECT_EQ(good.game["leaderName"].str(), "Dost");
}

TEST_F(InvitedGameTest, AnInvitedGameIsNeverSavedNorActiveAfterARestart) {
    storeGame(0, "Kendi Oyunum");
    CurrentGame::setGameIdDB(0);
    EXPECT_EQ(CurrentGame::leaderName(), "Kendi Oyunum");
    const InvitedGame::Result invited =
        InvitedGame::read(replyWith(R"({"leaderName":"Dost","partyName":"Dost Partisi","partyShortName":"DP"})"));
    InvitedGame::take(invited.game);
    EXPECT_EQ(CurrentGame::gameIdDB(), CurrentGame::kInvitedGame);
    EXPECT_TRUE(CurrentGame::canContinueGame());
    EXPECT_EQ(CurrentGame::leaderName(), "Dost");
    // Changes the invited game and then asks for a save, the case in which it could land in slot
    // 0, which was active just before.
    CurrentGame::json()["daysLeft"] = 12;
    Permanent::saveActiveGameToSlot();
    EXPECT_EQ(slotDocument(0)["leaderName"].str(), "Kendi Oyunum") << "the invited game was written into a slot";

    // A new process on the same store.
    CurrentGame::resetState();
    // Together with resetState() this drops what is held in memory, so the values below have to
    // come from the store, as after a real restart.
    SecuredPlayerPrefs::resetCaches();
    // The stored number is still the player's own slot, which shows that taking the invited game
    // did not replace it.
    EXPECT_EQ(CurrentGame::gameIdDB(), 0);
    EXPECT_TRUE(CurrentGame::canContinueGame());
    EXPECT_EQ(CurrentGame::leaderName(), "Kendi Oyunum");
}

TEST_F(InvitedGameTest, WithoutAGameOfItsOwnARestartHasNothingToContinue) {
    // No slot is filled first, so the invited game can be continued during this run but leaves
    // nothing behind.
    InvitedGame::take(InvitedGame::read(replyWith(R"({"leaderName":"Dost","partyName":"D","partyShortName":"DP"})")).game);
    ASSERT_TRUE(CurrentGame::canContinueGame());
    CurrentGame::resetState();
    SecuredPlayerPrefs::resetCaches();
    // -1 stands for no active game.
    EXPECT_EQ(CurrentGame::gameIdDB(), -1);
    EXPECT_FALSE(CurrentGame::canContinueGame());
}

}  // namespace
}  // namespace vorn::test
