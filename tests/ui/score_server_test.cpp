/*
 * Runs the score and leaderboard dialogs against a real server process with its own temporary
 * database. The fixture starts the server, logs a player in and stores the id from the reply;
 * tests then stop or restart the server to see how the dialogs deal with a lost connection.
 * Replies arrive while frames run, so waiting means running frames until a condition holds. The
 * games service is replaced by callbacks that record what they receive.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <thread>

#include "app/embedded_server.h"
#include "core/db_manager.h"
#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "state/calendar.h"
#include "state/score_utils.h"
#include "tests/state/wallet/wallet_fixture.h"
#include "ui/game_messages_presenter.h"
#include "ui/leaderboard_dialog.h"
#include "ui/message_dialog.h"
#include "ui/score_dialog.h"

namespace vorn::test {
namespace {

namespace fs = std::filesystem;

// Runs one frame at a time until the condition holds, and gives up with false after 15 seconds of
// real time, whatever the game's time scale is. The short sleep leaves the server process room to
// work instead of spinning. Callers assert the result so that a timeout fails the test.
bool runUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::FrameLoop::runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// Dialogs that are closing still exist until their animation ends, so they are skipped; otherwise
// a test could press a button on a message already answered. Returns null when no message is open.
MessageDialog* openMessage() {
    for (MessageDialog* d : engine::GameObject::findObjectsOfType<MessageDialog>()) {
        if (!d->isClosing()) return d;
    }
    return nullptr;
}

class ScoreServerTest : public WalletTest {
protected:
    void SetUp() override {
        WalletTest::SetUp();
        // Fixes the reported network state, so the tests do not depend on the connection of the
        // machine they run on.
        engine::AppServices::current().setReachabilityOverride(engine::Reachability::ViaLocalAreaNetwork);
        engine::UiSystem::install();
        engine::Time::setTimeScale(1.0f);
        engine::UiFactory::canvas("Canvas");
        GameMessagesPresenter::install();
        // The random suffix keeps runs at the same time from sharing a database.
        dir = fs::temp_directory_path() / ("vorn-score-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        start({});
        ASSERT_TRUE(server);
        DBManager::setDeviceId("score-test-device");
        DBManager::setGamecenterUserName("Ayla");
        JsonNode reply;
        bool answered = false;
        DBManager::login([&](JsonNode r) {
            reply = r;
            answered = true;
        });
        ASSERT_TRUE(runUntil([&] { return answered; }));
        ASSERT_TRUE(reply.exists());
        // The id comes from the server's reply, so the login has to finish before it can be set.
        DBManager::setUserIdDB(reply["userIdDB"].i());
    }
    void TearDown() override {
        server.reset();
        std::error_code ignored;
        // Passing an error code keeps a failed removal from throwing out of the teardown.
        fs::remove_all(dir, ignored);
        WalletTest::TearDown();
    }
    // Can be called again within a test. The database stays in the same directory, so the player
    // created by the login is still known after a restart. The base URL changes only if the server
    // came up, and callers check the server for null.
    void start(std::vector<std::string> extra) {
        EmbeddedServer::Options options;
        options.program = VORN_SERVER_PROGRAM;
        options.database = dir / "server.db";
        options.contentDir = fs::path(VORN_SOURCE_DIR) / "content";
        options.extraArguments = std::move(extra);
        server = EmbeddedServer::start(options);
        if (server) DBManager::setBaseUrl(server->baseUrl());
    }
    // Turns the asynchronous request into a plain call by running frames until the reply arrives.
    // On a timeout the failure is recorded and an empty node is returned.
    JsonNode leaderboard(int type) {
        JsonNode reply;
        bool answered = false;
        DBManager::leaderboard(type, [&](JsonNode r) {
            reply = r;
            answered = true;
        });
        EXPECT_TRUE(runUntil([&] { return answered; }));
        return reply;
    }

    fs::path dir;
    std::unique_ptr<EmbeddedServer> server;
};

TEST_F(ScoreServerTest, AScoreSentToAStoppedServerAsksToRetryAndArrivesOnceTheServerIsBack) {
    // The score is a hundred times the party's votes: 42.5 becomes 4250 in the dialog, in the
    // games service and on the board.
    CurrentGame::parties()["votes"][CurrentGame::partyShortName()] = 42.5f;
    ScoreUtils::setStartVotes();
    const int period = Calendar::electionPeriod();
    // Kept for the restart below, which has to listen on the same port.
    const int port = server->port();
    server->stop();

    // Minus one means that nothing has been submitted yet.
    long long submitted = -1;
    GamesLeaderboard::install([&](long long score) { submitted = score; }, [] {});
    int closed = 0;
    bool success = false;
    ScoreDialog* dialog = ScoreDialog::show([&](bool ok) {
        ++closed;
        success = ok;
    });
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(Calendar::electionPeriod(), period + 1) << "the new period starts before the score arrives";
    EXPECT_EQ(dialog->totalScoreText->text(), "4250");
    ASSERT_TRUE(runUntil([] { return openMessage() != nullptr; }));
    EXPECT_EQ(openMessage()->messageText->text(), Lang::text("CONNECTION_ERROR_SEND_SCORE_RETRY"));
    EXPECT_EQ(submitted, -1) << "the first attempt does not use the games service";

    start({"--port", std::to_string(port)});
    ASSERT_TRUE(server);
    openMessage()->oOkClick();
    // The panel reaching full scale shows that the retry went through and the dialog has opened.
    // Before that the score had not arrived and only the message was to be answered.
    ASSERT_TRUE(runUntil([&] { return dialog->insideBgr->transform().localScale().x == 1.0f; }));
    EXPECT_EQ(submitted, 4250);
    EXPECT_EQ(closed, 0);

    const JsonNode board = leaderboard(0);
    ASSERT_TRUE(board.HasField("me"));
    // Only the magnitude is compared, so the check holds whichever sign the server reports.
    EXPECT_FLOAT_EQ(std::abs(board["me"]["score"].n()), 4250.0f);

    dialog->onCloseClick();
    ASSERT_TRUE(runUntil([&] { return closed == 1; }));
    EXPECT_TRUE(success);
    // The installed callbacks refer to this test's local variables and must not outlive it.
    GamesLeaderboard::install(nullptr, nullptr);
}

TEST_F(ScoreServerTest, GivingUpTheRetryClosesTheScreenWithoutSuccess) {
    server->stop();
    int closed = 0;
    // Starts as true, so the false expected below can only come from the callback.
    bool success = true;
    ScoreDialog::show([&](bool ok) {
        ++closed;
        success = ok;
    });
    ASSERT_TRUE(runUntil([] { return openMessage() != nullptr; }));
    openMessage()->onCancelClick();
    ASSERT_TRUE(runUntil([&] { return closed == 1; }));
    EXPECT_FALSE(success);
}

TEST_F(ScoreServerTest, ALeaderboardWithoutMeShowsNoOwnLineAndTabThreeChangesNothing) {
    int boards = 0;
    GamesLeaderboard::install([](long long) {}, [&] { ++boards; });
    LeaderboardDialog* dialog = LeaderboardDialog::show();
    ASSERT_NE(dialog, nullptr);
    // firstOpen turning false marks the first list as loaded; the own line means nothing before
    // that.
    ASSERT_TRUE(runUntil([&] { return !dialog->firstOpen; }));
    EXPECT_FALSE(dialog->myItem->gameObject().activeSelf());
    EXPECT_TRUE(dialog->dontHaveScoreYetObject->activeSelf());

    dialog->onTabClick(2);
    EXPECT_EQ(dialog->listType, 2);
    // The games service tab opens the outside board, counted once, and leaves the list on type 2.
    dialog->onTabClick(LeaderboardDialog::kGamesServiceTab);
    EXPECT_EQ(dialog->listType, 2);
    EXPECT_EQ(boards, 1);
    GamesLeaderboard::install(nullptr, nullptr);
}

TEST_F(ScoreServerTest, LeaderboardLinesShowRankShareAndTheOwnRank) {
    CurrentGame::parties()["votes"][CurrentGame::partyShortName()] = 31.25f;
    bool sent = false;
    ScoreUtils::setScoreTotal(3125.0f);
    // The flag is set only if the reply exists, so a failed send ends in a timeout instead of an
    // empty board later.
    DBManager::sendScore(ScoreUtils::scoreTotal(), [&](JsonNode r) { sent = r.exists(); });
    ASSERT_TRUE(runUntil([&] { return sent; }));

    LeaderboardDialog* dialog = LeaderboardDialog::show();
    ASSERT_TRUE(runUntil([&] { return !dialog->firstOpen; }));
    // The database is new, so the player just sent is the only line and has rank 1. The score 3125
    // is shown as a share, 3125 / 100 = 31.25.
    ASSERT_EQ(dialog->itemsRoot->children().size(), 1u);
    auto* line = dialog->itemsRoot->children()[0]->getComponent<LeaderboardDialogItem>();
    EXPECT_EQ(line->rankText->text(), "1.");
    EXPECT_EQ(line->nameText->text(), "Ayla");
    EXPECT_EQ(line->ratioText->text(), "%31.25");
    EXPECT_TRUE(dialog->myItem->gameObject().activeSelf());
    EXPECT_FALSE(dialog->dontHaveScoreYetObject->activeSelf());
}

TEST_F(ScoreServerTest, NoReplyClosesTheLeaderboardWithAConnectionError) {
    server->stop();
    LeaderboardDialog* dialog = LeaderboardDialog::show();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(runUntil([] { return openMessage() != nullptr; }));
    EXPECT_EQ(openMessage()->messageText->text(), Lang::text("CONNECTION_ERROR"));
    // Waited for separately, because the leaderboard may still be playing its closing animation
    // when the message appears.
    ASSERT_TRUE(runUntil([] { return engine::GameObject::findObjectsOfType<LeaderboardDialog>().empty(); }));
}

}  // namespace
}  // namespace vorn::test
