// The games sign-out of the main menu against a real backend: what was played last is in the
// cloud before the player is gone, so the next sign-in brings it back.
#include <gtest/gtest.h>

#include "base/cloud_save.h"
#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "core/startup/vorn_rules.h"
#include "services/cloud/cloud_save_service.h"
#include "state/current_game.h"
#include "state/permanent.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

using vorn::CurrentGame;
using vorn::SecuredPlayerPrefs;
using vorn::VornRules;

class SignOut : public StartupTest {
protected:
    // The server must run before newInstall(), which needs its address. A fatal failure here skips
    // the test body, so the test can rely on a finished start-up and a signed-in cloud service.
    void SetUp() override {
        StartupTest::SetUp();
        server = startServer(dir);
        ASSERT_TRUE(server);
        newInstall(server->baseUrl());
        ASSERT_TRUE(startUp());
        ASSERT_TRUE(VornRules::isInitialized) << dialogText();
        ASSERT_TRUE(VornRules::cloudSigned);
    }
    // Declared in the derived class, so it is destroyed before the base's `dir`, whose destructor
    // deletes the folder holding the server's database.
    std::unique_ptr<vorn::EmbeddedServer> server;
};

TEST_F(SignOut, TheLastDayPlayedComesBackAfterSigningInAgain) {
    // Makes slot 0 the active one, which is why the test later looks for cloud_save_slot_0 and
    // save_slot_0.
    CurrentGame::setGameIdDB(0);
    auto game = vorn::JsonNode::parse(gameText("Ayşe Deniz"));
    ASSERT_TRUE(game);
    CurrentGame::setJson(*game.document);
    CurrentGame::json()["daysLeft"] = 58;
    vorn::Permanent::saveActiveGameToSlot();
    // Day 58 has to be fully pushed first. The cloud then holds a known older value, and a 41
    // found after the restart can only come from the push made during sign-out.
    ASSERT_TRUE(runUntil([] { return services::CloudSaveService::current().pushesInFlight() == 0; }));
    // The day just played is only in memory when the player signs out.
    CurrentGame::json()["daysLeft"] = 41;

    bool signedInWhenPushed = false;
    std::string pushedSlot;
    // This handler takes over the pushing, so it must pass the values on to the service as well as
    // record them; otherwise the backend would keep day 58. The sign-in state is read before the
    // push, at the moment the data is handed over.
    vorn::CloudSave::setPushHandler([&](const std::map<std::string, std::string>& variables) {
        auto& service = services::CloudSaveService::current();
        signedInWhenPushed = service.isSignedIn();
        for (const auto& [name, value] : variables) service.setString(name, value);
        service.push();
        if (auto it = variables.find("cloud_save_slot_0"); it != variables.end()) pushedSlot = it->second;
    });

    VornRules::signOutAndRestart();
    EXPECT_TRUE(services::CloudSaveService::current().isSignedIn());
    EXPECT_TRUE(signedInWhenPushed);
    // The pushed slot is encrypted text, so it is decrypted before the search. The pattern has no
    // space after the colon because the documents are written compactly.
    EXPECT_NE(vorn::Encryption::Decrypt(pushedSlot).find("\"daysLeft\":41"), std::string::npos);
    EXPECT_FALSE(VornRules::isInitialized);

    // A dialog also ends the wait, so a failed restart shows its text at once instead of running
    // into the time limit.
    ASSERT_TRUE(runUntil([] { return VornRules::isInitialized || dialog(); }));
    ASSERT_TRUE(VornRules::isInitialized) << dialogText();
    // No game is active after the restart, so the day is read from the stored slot and not from
    // what was left in memory.
    EXPECT_EQ(CurrentGame::gameIdDB(), -1);
    ASSERT_TRUE(SecuredPlayerPrefs::HasKey("save_slot_0"));
    auto restored = vorn::JsonNode::parse(SecuredPlayerPrefs::GetString("save_slot_0"));
    ASSERT_TRUE(restored);
    EXPECT_EQ((*restored.document)["daysLeft"].i(), 41);
    EXPECT_EQ((*restored.document)["leaderName"].str(), "Ayşe Deniz");
}

}  // namespace
}  // namespace startup_test
