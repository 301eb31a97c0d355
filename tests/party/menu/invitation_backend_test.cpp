// A friend's game by its code against a real vorn-server: the game a player shared arrives
// as the running, invited game; a code the backend does not know says so and changes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "app/embedded_server.h"
#include "core/db_manager.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/platform/app_services.h"
#include "engine/ui/input_field.h"
#include "party/menu/invitation_dialog.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "tests/party/menu/menu_fixture.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Each test starts its own server with its own database folder and logs in before its body runs.
// The requests are asynchronous, so a result is awaited with waitFor() before it is used.
class InvitationBackendTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // The process id in the name keeps test processes running side by side out of each other's
        // database.
        dir = fs::temp_directory_path() / ("vorn-invitation-" + std::to_string(::getpid()));
        fs::create_directories(dir);
        EmbeddedServer::Options options;
        options.program = VORN_SERVER_PROGRAM;
        options.database = dir / "server.db";
        options.contentDir = std::string(VORN_SOURCE_DIR) + "/content";
        server = EmbeddedServer::start(options);
        // A fatal failure here ends SetUp and skips the test body, but TearDown still runs and
        // copes with an empty server pointer.
        ASSERT_TRUE(server);
        // Set before the login so that the network state of the machine does not decide whether
        // requests are sent. The server runs locally.
        engine::AppServices::current().setReachabilityOverride(engine::Reachability::ViaLocalAreaNetwork);
        DBManager::setBaseUrl(server->baseUrl());
        JsonNode reply;
        // The callback writes into a local variable, so the wait must follow in the same scope. A
        // reply that exists marks the end of the login.
        DBManager::login([&](JsonNode r) { reply = r; });
        ASSERT_TRUE(waitFor([&] { return reply.exists(); }));
        DBManager::setUserIdDB(reply["userIdDB"].i());
    }
    // The server stops before its folder is deleted, because its database lives there.
    void TearDown() override {
        server.reset();
        fs::remove_all(dir);
        MenuTest::TearDown();
    }
    // Steps frames with short real pauses, so replies can arrive.
    static bool waitFor(const std::function<bool()>& done) {
        // The limit is measured in real time on a steady clock, since the server answers in real
        // time however many frames have passed. The condition is tested before the deadline on
        // each round.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            engine::FrameLoop::runFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Needs the main menu open with no dialog over it. It returns right after the OK tap, so the
    // caller waits for the outcome.
    void enterCode(int code) {
        tap("Canvas/Screen/buttons/invitationButton");
        seconds(0.4f);
        engine::GameObject::find("Canvas/InvitationDialog/insideBgr/codeInput")
            ->getComponent<engine::InputField>()
            ->setText(std::to_string(code));
        tap("Canvas/InvitationDialog/insideBgr/buttons/okButton");
    }
    fs::path dir;
    std::unique_ptr<EmbeddedServer> server;
};

TEST_F(InvitationBackendTest, ASharedGameArrivesByItsCodeAndAnUnknownCodeChangesNothing) {
    storeGame(0, "Paylaşılan Lider", "GKP", 21);
    // Makes the stored game the active one, which is the game the invitation is then made for.
    CurrentGame::setGameIdDB(0);
    int code = 0;
    DBManager::inviteUser([&](JsonNode r) { code = r["invitationId"].i(); });
    // The code stays 0 until the reply arrives, so a value above 0 means that the server has
    // issued one.
    ASSERT_TRUE(waitFor([&] { return code > 0; }));

    storeGame(1, "Kendi Oyunum");
    // The player now runs a different game under a different slot number, so both a wrongful
    // change and a real arrival can be told apart.
    CurrentGame::loadFromSlot(1);
    load("MainMenu");
    frames(6);
    // Only one invitation was made in this fresh database, so a code 1000 higher belongs to none.
    enterCode(code + 1000);
    ASSERT_TRUE(waitFor([] { return exists("Canvas/MessageDialog"); }));
    EXPECT_EQ(text("Canvas/MessageDialog/insideBgr/messageText"), Lang::text("INVITATION_NOT_FOUND"));
    EXPECT_EQ(CurrentGame::gameIdDB(), 1);
    EXPECT_EQ(CurrentGame::leaderName(), "Kendi Oyunum");
    tap("Canvas/MessageDialog/insideBgr/buttons/okButton");
    seconds(0.4f);
    tap("Canvas/InvitationDialog/insideBgr/buttons/cancelButton");
    seconds(0.4f);

    // Starts listening before the code is entered, because the attempt to open HQ may come at any
    // frame after that.
    engine::LogCapture log;
    enterCode(code);
    ASSERT_TRUE(waitFor([] { return CurrentGame::gameIdDB() == CurrentGame::kInvitedGame; }));
    EXPECT_EQ(CurrentGame::leaderName(), "Paylaşılan Lider");
    EXPECT_EQ(CurrentGame::partyShortName(), "GKP");
    seconds(1.0f);
    EXPECT_TRUE(CurrentGame::partyFlagTexture) << "the invited party's pictures were not made";
    // HQ is not registered as a scene in this test, so the logged refusal is the sign that the
    // game tried to go there.
    EXPECT_TRUE(log.contains("no scene named \"HQ\"")) << "the invited game was not opened";
    // The invited game runs without taking a slot: the player's own save must still hold its own
    // leader.
    EXPECT_EQ(slotDocument(1)["leaderName"].str(), "Kendi Oyunum");
}

}  // namespace
}  // namespace vorn::test
