// Start-up against a real backend: documents, the profile rule, the required version and
// running without a backend.
#include <gtest/gtest.h>

#include <optional>

#include "base/cloud_save.h"
#include "base/dev_switches.h"
#include "base/encryption.h"
#include "base/secured_player_prefs.h"
#include "core/db_manager.h"
#include "core/startup/games_leaderboard_glue.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "engine/ui/image.h"
#include "services/cloud/cloud_save_service.h"
#include "services/games/leaderboard_overlay.h"
#include "state/contents_data.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/score_utils.h"
#include "ui/activity_indicator.h"
#include "startup_fixture.h"

namespace startup_test {
namespace {

using vorn::ContentsData;
using vorn::DBManager;
using vorn::Lang;
using vorn::SecuredPlayerPrefs;
using vorn::VornRules;

// Reads the text as it lies in the store, still encrypted, where SecuredPlayerPrefs::GetString
// would give the decrypted one. Comparing this form shows whether an entry was left untouched.
std::string rawStored(const char* key) {
    return engine::PrefsStore::current().getString(SecuredPlayerPrefs::storedKey(key));
}

class StartupWithBackend : public StartupTest {
protected:
    // The server comes up here, but no run is begun: each test chooses its own player and whether
    // it needs a fresh install.
    void SetUp() override {
        StartupTest::SetUp();
        server = startServer(dir);
        ASSERT_TRUE(server);
    }
    // Destroyed before the base class's `dir`, so the handle is gone when the server's folder is
    // deleted.
    std::unique_ptr<vorn::EmbeddedServer> server;
};

TEST_F(StartupWithBackend, AFirstRunStoresAllThreeDocumentsAndASecondStoresNothing) {
    newInstall(server->baseUrl());
    {
        // The capture ends with this block, so the version lines of the first run cannot be
        // mistaken for lines of the second.
        engine::LogCapture log;
        ASSERT_TRUE(startUp());
        ASSERT_TRUE(VornRules::isInitialized) << dialogText();
        EXPECT_FALSE(VornRules::isInitializing);
        EXPECT_TRUE(log.contains("data version updated:3"));
        EXPECT_TRUE(log.contains("map version updated:4"));
        EXPECT_TRUE(log.contains("lang version updated:5"));
    }
    EXPECT_EQ(ContentsData::version(), 3);
    EXPECT_EQ(ContentsData::mapVersion(), 4);
    EXPECT_EQ(Lang::version(), 5);
    EXPECT_EQ(ContentsData::json()["commonParams"]["startGold"].i(), 25);
    EXPECT_GT(DBManager::userIdDB(), 0);
    EXPECT_EQ(DBManager::gamecenterUserId(), "player-1");
    EXPECT_TRUE(VornRules::cloudSigned);
    EXPECT_TRUE(VornRules::cloudDataInit);
    EXPECT_FALSE(vorn::ActivityIndicator::mInstance);
    // These values are copied out before newRun() clears the class-wide state, so the second run
    // can be compared with the first.
    const int user = DBManager::userIdDB();
    const std::string secret = DBManager::userSecret();
    EXPECT_EQ(secret.size(), 64u) << "the backend hands the first login a secret";
    const std::string content = rawStored("ContentsData");

    // The store survives this call, so the second run knows versions 3, 4 and 5 and the login it
    // was given.
    newRun(server->baseUrl());
    // A stand-in text under "Lang" shows whether the second run writes the document again.
    engine::PrefsStore::current().setString(SecuredPlayerPrefs::storedKey("Lang"), vorn::Encryption::Encrypt(R"({"version": 5})"));
    engine::LogCapture log;
    ASSERT_TRUE(startUp());
    ASSERT_TRUE(VornRules::isInitialized) << dialogText();
    // The shared part of the three log lines is enough to rule out an update of any of the
    // documents.
    EXPECT_FALSE(log.contains("version updated"));
    EXPECT_EQ(rawStored("ContentsData"), content);
    EXPECT_EQ(SecuredPlayerPrefs::GetString("Lang"), R"({"version": 5})");
    EXPECT_EQ(DBManager::userIdDB(), user);
    EXPECT_EQ(DBManager::userSecret(), secret) << "a login holding a valid secret keeps it";
}

TEST_F(StartupWithBackend, AlwaysReloadContentsAsksForEverythingAndStoresIt) {
    newInstall(server->baseUrl());
    ASSERT_TRUE(startUp());
    ASSERT_TRUE(VornRules::isInitialized);

    // The stored versions already match the server's, so without the switch this second run would
    // log no updates, as the test above shows.
    newRun(server->baseUrl());
    vorn::DevSwitches::alwaysReloadContents = true;
    engine::LogCapture log;
    const bool started = startUp();
    // Turned off before the assertion: a fatal failure returns at once and would leave the switch
    // on for the tests that follow.
    vorn::DevSwitches::alwaysReloadContents = false;
    ASSERT_TRUE(started && VornRules::isInitialized) << dialogText();
    EXPECT_TRUE(log.contains("data version updated:3"));
    EXPECT_TRUE(log.contains("map version updated:4"));
    EXPECT_TRUE(log.contains("lang version updated:5"));
    EXPECT_EQ(ContentsData::json()["commonParams"]["startGold"].i(), 25);
}

TEST_F(StartupWithBackend, TheSignInButtonOnScreenShowsTheSignInState) {
    struct Case {
        const char* name;
        bool withIdentity;
        engine::Color expected;
    };
    // Colours are red, green, blue, alpha: green for a successful sign-in, red for a failed one.
    const Case cases[] = {{"signed in", true, {0, 1, 0, 1}}, {"sign-in failed", false, {1, 0, 0, 1}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        newInstall(server->baseUrl());
        // newInstall() always provides an identity, so the failing case swaps in a service without
        // one. This has to happen before startUp(), which uses whichever service is current.
        if (!c.withIdentity)
            services::CloudSaveService::setCurrent(
                std::make_unique<services::CloudSaveService>(services::CloudSaveService::Options{server->baseUrl(), {}}));
        // The button is made anew in each round because newInstall() resets the state and builds a
        // new canvas, and it must be there before start-up colours it.
        engine::GameObject* button = engine::GameObject::create("GGPSlogInOut", engine::GameObject::find("Canvas"));
        auto* image = button->addComponent<engine::Image>();
        ASSERT_TRUE(startUp());
        // A failed sign-in does not stop start-up: both cases must end initialised and without a
        // dialog.
        ASSERT_TRUE(VornRules::isInitialized) << dialogText();
        EXPECT_EQ(VornRules::cloudSigned, c.withIdentity);
        EXPECT_EQ(image->color(), c.expected);
    }
}

// Two different gold values show where the profile came from: 999 is saved to the backend's
// database, 555 is put into the cloud save afterwards. The new install must end with 999 while
// still taking the game in slot 2 from the cloud.
TEST_F(StartupWithBackend, SetFromDBReplacesTheProfileAndSkipsOnlyItsCloudMerge) {
    newInstall(server->baseUrl());
    ASSERT_TRUE(startUp());
    ASSERT_TRUE(VornRules::isInitialized) << dialogText();
    vorn::Permanent::json()["gold"] = "999";
    engine::LogCapture saved;
    VornRules::instance()->saveData();
    // The save is answered some frames later; this log line marks the answer, so 999 has reached
    // the backend before the test goes on.
    ASSERT_TRUE(runUntil([&] { return saved.contains("saveData: {"); }));
    // This run's own cloud pushes must be over too, or one could arrive late and overwrite the 555
    // written below.
    ASSERT_TRUE(runUntil([] { return services::CloudSaveService::current().pushesInFlight() == 0; }));

    // Meanwhile the cloud holds another profile and a game in slot 2.
    {
        // A separate service object for the same player plays a second device. It never becomes
        // the current service, so the running game does not notice it.
        services::CloudSaveService other({server->baseUrl(), services::GamesIdentity{"player-1", "x"}});
        bool loaded = false;
        other.cloudLoadComplete.subscribe([&](bool) { loaded = true; });
        other.initialize(true, true, true);
        // The load must be complete before values are set and pushed. The callback refers to
        // `loaded`, which is declared outside the service's calls and read by this wait.
        ASSERT_TRUE(runUntil([&] { return loaded; }));
        other.setString("cloud_pemanent", vorn::Encryption::Encrypt(profileText("555")));
        other.setString("cloud_save_slot_2", vorn::Encryption::Encrypt(gameText("Cloud")));
        ASSERT_TRUE(other.push());
        // push() only begins the transfer, so the block waits for it to finish before `other` is
        // destroyed at its end.
        ASSERT_TRUE(runUntil([&] { return other.pushesInFlight() == 0; }));
    }

    // A new install signed in as the same player: the backend hands back its profile.
    newInstall(server->baseUrl());
    ASSERT_TRUE(startUp());
    ASSERT_TRUE(VornRules::isInitialized) << dialogText();
    // Start-up kept the backend's profile. The next line shows that the cloud copy was loaded and
    // still holds 555, so it was passed over and not merely absent.
    EXPECT_EQ(vorn::Permanent::json()["gold"].str(), "999");
    EXPECT_EQ(vorn::Encryption::Decrypt(vorn::CloudSave::getString("cloud_pemanent")), profileText("555"));
    // The games are merged as usual: slot 2 is empty on a new install, so its text can only come
    // from the cloud.
    EXPECT_EQ(SecuredPlayerPrefs::GetString("save_slot_2"), gameText("Cloud"));
    EXPECT_FALSE(VornRules::instance()->setFromDB) << "cleared when start-up ends";
}

TEST_F(StartupTest, ARequiredVersionAboveOursStopsStartUpForGood) {
    // The server is started here and not in a fixture because it needs its own configuration text;
    // `{}` keeps the default document versions.
    auto server = startServer(dir, {}, R"({"requiredVersion": 10500, "androidLink": "https://example.invalid/vorn"})");
    ASSERT_TRUE(server);
    newInstall(server->baseUrl());
    std::string opened;
    // The hook and the version text are set after newInstall(), which would put the version back
    // to 1.0.0.
    engine::AppServices::current().setOpenUrlHook([&](const std::string& address) { opened = address; });
    engine::AppServices::current().setVersionText("1.4.12");
    // True here because of the dialog, not because start-up finished.
    ASSERT_TRUE(startUp());
    EXPECT_EQ(dialogText(), "YOU_NEED_UPDATE");
    pressOk();
    EXPECT_EQ(opened, "https://example.invalid/vorn");
    // Two seconds of frames give a start-up that wrongly carried on after the press time to show
    // itself.
    engine::FrameLoop::runFrames(120);
    EXPECT_FALSE(VornRules::isInitialized);
    // The run stays marked as initialising, and the call to init() below must leave that blocked
    // state alone.
    EXPECT_TRUE(VornRules::isInitializing);
    EXPECT_TRUE(vorn::ActivityIndicator::mInstance) << "the busy indicator stays";
    VornRules::init();
    EXPECT_EQ(dialog(), nullptr) << "no second start-up";
}

TEST_F(StartupTest, WithoutBackendAFirstRunOffersARetryThatLogsInAgain) {
    newInstall(kClosedBaseUrl);
    // The closed address refuses connections, and an empty store has no cached documents to fall
    // back on, so start-up can only end in the dialog.
    ASSERT_TRUE(startUp());
    EXPECT_FALSE(VornRules::isInitialized);
    EXPECT_EQ(dialogText(), "CONNECTION_ERROR_RETRY");
    EXPECT_FALSE(VornRules::cloudDataInit);

    VornRules::init();  // still retrying: ignored
    engine::FrameLoop::runFrames(5);
    // Counting the dialogs catches a second start-up that would have put its own error on top of
    // the first.
    EXPECT_EQ(engine::GameObject::findObjectsOfType<vorn::MessageDialog>().size(), 1u);

    auto server = startServer(dir);
    ASSERT_TRUE(server);
    // The server gets its port only now, so the new address must be set before OK triggers the
    // retry. Only DBManager is redirected: the cloud service keeps the closed address it was
    // created with, and start-up has to finish regardless.
    DBManager::setBaseUrl(server->baseUrl());
    pressOk();
    ASSERT_TRUE(runUntil([] { return VornRules::isInitialized; }));
    EXPECT_EQ(ContentsData::version(), 3);
}

TEST_F(StartupWithBackend, WithoutBackendALaterRunStartsFromTheCachedDocuments) {
    newInstall(server->baseUrl());
    ASSERT_TRUE(startUp());
    ASSERT_TRUE(VornRules::isInitialized);

    // The server is still running, but this run is pointed at the closed address. newRun() keeps
    // the store, so the documents from the first run are available; newInstall() would lead to the
    // retry dialog instead.
    newRun(kClosedBaseUrl);
    ASSERT_TRUE(startUp());
    EXPECT_TRUE(VornRules::isInitialized) << dialogText();
    EXPECT_EQ(ContentsData::version(), 3);
    EXPECT_EQ(Lang::version(), 5);
    // The cloud service was given the closed address as well, so its data never loads, and that
    // alone does not hold up the start.
    EXPECT_FALSE(VornRules::cloudDataInit);
}

TEST_F(StartupWithBackend, ARestartAfterSignOutCountsFromOne) {
    newInstall(server->baseUrl());
    ASSERT_TRUE(startUp());
    ASSERT_TRUE(VornRules::isInitialized);
    int initialisations = 0;
    // Subscribed after the first start-up, so the count covers the restart alone.
    services::CloudSaveService::current().initializeComplete.subscribe([&] { ++initialisations; });

    services::CloudSaveService::current().signOut();
    // The flag is cleared by hand because this test calls signOut() directly and not
    // signOutAndRestart(), after which it is already false.
    VornRules::isInitialized = false;
    VornRules::init();
    // A start-up ends with the counter at 3. Had the restart carried on from there it would pass
    // 3, so the counter must be back at 1 straight after init() and reach 3 once more.
    EXPECT_EQ(VornRules::instance()->cloudInitCounter, 1);
    EXPECT_TRUE(vorn::ActivityIndicator::mInstance);
    ASSERT_TRUE(runUntil([] { return VornRules::isInitialized || dialog(); }));
    EXPECT_TRUE(VornRules::isInitialized) << dialogText();
    EXPECT_EQ(VornRules::instance()->cloudInitCounter, 3);
    // The service object was initialised in the first run and lives on, so the restart signs in
    // again without a second initialisation.
    EXPECT_EQ(initialisations, 0);
    EXPECT_TRUE(VornRules::cloudSigned);
}

TEST_F(StartupWithBackend, AScoreForTheGamesLeaderboardIsKeptByTheBackendAndListed) {
    newInstall(server->baseUrl(), "player-7");
    ASSERT_TRUE(startUp());
    ASSERT_TRUE(VornRules::isInitialized) << dialogText();
    engine::LogCapture log;
    vorn::GamesLeaderboard::submit(4250);
    // Submitting only begins a request. Asking for the board before this line is logged could give
    // a list without the score.
    ASSERT_TRUE(runUntil([&] { return log.contains("games leaderboard: score 4250 submitted"); }));

    std::optional<services::CloudSaveService::Leaderboard> board;
    // A separate flag is needed because an empty optional is an answer too; waiting on `board`
    // itself would turn a refusal into a timeout.
    bool answered = false;
    services::CloudSaveService::current().loadLeaderboard(vorn::GamesLeaderboardGlue::kLeaderboardId,
                                                          [&](std::optional<services::CloudSaveService::Leaderboard> b) {
                                                              board = std::move(b);
                                                              answered = true;
                                                          });
    ASSERT_TRUE(runUntil([&] { return answered; }));
    ASSERT_TRUE(board);
    // The server's database is new for each test, so this score is the only line and takes rank 1.
    ASSERT_EQ(board->lines.size(), 1u);
    EXPECT_EQ(board->lines[0].displayName, "Name of player-7");
    EXPECT_EQ(board->lines[0].score, 4250);
    ASSERT_TRUE(board->me);
    EXPECT_EQ(board->me->rank, 1);

    // The leaderboard dialog's games-service tab opens the service's own screen on it.
    vorn::GamesLeaderboard::showBoard();
    ASSERT_NE(services::LeaderboardOverlay::showing(), nullptr);
    engine::GameObject* first = engine::GameObject::find("GamesLeaderboard/Panel/Lines/Line0");
    ASSERT_NE(first, nullptr);
    auto* line = first->getComponent<engine::Text>();
    // The line object exists as soon as the screen opens, but its text stays empty until the board
    // has been fetched.
    ASSERT_TRUE(runUntil([&] { return !line->text().empty(); }));
    // The line is made of rank, name and score, with two spaces between the parts.
    EXPECT_EQ(line->text(), "1.  Name of player-7  4250");
}

TEST_F(StartupWithBackend, InitWhileWaitingForTheCloudServiceDoesNothing) {
    newInstall(server->baseUrl());
    VornRules::onFirstSceneLoaded();
    // One frame hands over the first notifications; a second may already bring the login
    // reply on a quick loopback, and start-up would be over before `init` is tried.
    engine::FrameLoop::runFrames(1);
    // The counter is above zero, so start-up is under way, and the assertion below makes sure that
    // it has not finished. Only between these two points does the call to init() test anything.
    const int counted = VornRules::instance()->cloudInitCounter;
    EXPECT_GT(counted, 0);
    ASSERT_FALSE(VornRules::isInitialized);
    VornRules::init();
    // A restart would set the counter back and count afresh; unchanged here and 3 at the end means
    // one undisturbed start-up.
    EXPECT_EQ(VornRules::instance()->cloudInitCounter, counted);
    ASSERT_TRUE(runUntil([] { return VornRules::isInitialized; }));
    EXPECT_EQ(VornRules::instance()->cloudInitCounter, 3);
}

TEST_F(StartupWithBackend, PlayTimeStartsAtZeroAndGrowsAtEachPauseWhichSaves) {
    newInstall(server->baseUrl());
    // A value other than zero is planted first, so the zero read after start-up proves a reset and
    // not just an untouched default.
    VornRules::setPlayTime(50.0f);
    engine::LogCapture log;
    VornRules::instance()->saveData();
    // Saving is refused while start-up has not finished, so the backend is not sent the state of a
    // game that has not loaded.
    EXPECT_FALSE(log.contains("saving data")) << "nothing before start-up finished";

    ASSERT_TRUE(startUp());
    ASSERT_TRUE(VornRules::isInitialized);
    EXPECT_EQ(VornRules::playTime(), 0.0f);

    // 60 frames are about one second of play. The lower bound of 0.9 leaves room for rounding and
    // for how the first frame is counted.
    engine::FrameLoop::runFrames(60);
    engine::AppServices::current().notifyPause(true);
    // Play time is added up when the pause is announced, so it is read after notifyPause(true).
    const float first = VornRules::playTime();
    EXPECT_GT(first, 0.9f);
    EXPECT_TRUE(log.contains("saving data: ..."));
    engine::AppServices::current().notifyPause(false);
    engine::FrameLoop::runFrames(30);
    engine::AppServices::current().notifyPause(true);
    // 30 more frames add about half a second: from 1.0 the total should be near 1.5, between 1.4
    // and 1.6. Counting the first second again would give about 2.5 and break the upper bound.
    EXPECT_GT(VornRules::playTime(), first + 0.4f);
    EXPECT_LT(VornRules::playTime(), first + 0.6f);
    // The log line at the pause only says that a save began; this one comes with the backend's
    // answer, some frames later.
    ASSERT_TRUE(runUntil([&] { return log.contains("saveData: {"); }));
}

}  // namespace
}  // namespace startup_test
