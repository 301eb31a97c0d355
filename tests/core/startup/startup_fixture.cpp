/*
 * Builds the surroundings in which start-up tests run: a temporary folder, a real server process
 * fed with small documents, and a game process imitated by resetting global state. A test usually
 * starts a server, passes its address to newInstall() or newRun(), then calls startUp(), which
 * steps frames until start-up finishes or a dialog appears. The engine services, the preferences
 * store and the cloud service are process-wide, so the order of reset, store and installation
 * matters throughout. Waiting is done by polling in runUntil(), since answers arrive in real time
 * while frames are stepped by hand.
 */
#include "startup_fixture.h"

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <thread>

#include "base/cloud_save.h"
#include "base/secured_player_prefs.h"
#include "core/db_manager.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"
#include "services/cloud/cloud_save_service.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/game_messages.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/rule_hooks.h"
#include "ui/game_messages_presenter.h"

namespace startup_test {

namespace fs = std::filesystem;

TempDir::TempDir() {
    std::random_device random;
    // The process id separates test programs running side by side, and the random number separates
    // several folders within one process.
    path_ = fs::temp_directory_path() /
            ("vorn-startup-test-" + std::to_string(getpid()) + "-" + std::to_string(random()));
    fs::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    // The overload with an error code reports failure without throwing; an exception leaving a
    // destructor would end the test program.
    fs::remove_all(path_, ec);
}

std::unique_ptr<vorn::EmbeddedServer> startServer(const TempDir& dir, ServedVersions versions,
                                                  const std::string& config) {
    const fs::path content = dir.path() / "content";
    fs::create_directories(content);
    // Each document is a temporary stream closed at the end of its statement, so all three are
    // complete on disk before the server starts. With the default versions this one begins
    // {"version": 3, and the map and language files carry 4 and 5.
    std::ofstream(content / "ContentsData.json")
        << R"({"version": )" << versions.data
        << R"(, "commonParams": {"startGold": 25, "totalDays": 30, "maxSaveSlot": 5}, "parties": {"ABC": {"name": "ABC", "title": "A B C", "color": "ff0000", "color2": "ffffff"}}})";
    std::ofstream(content / "Map.json") << R"({"version": )" << versions.map << R"(, "cities": {}})";
    std::ofstream(content / "Lang.json") << R"({"version": )" << versions.lang
                                         << R"(, "OK": {"tr": "Tamam", "en": "OK"}})";
    vorn::EmbeddedServer::Options options;
    options.program = VORN_SERVER_PROGRAM;
    options.database = dir.path() / "server.db";
    options.contentDir = content;
    options.extraArguments = {"--threads", "4"};
    // Without a config text no --config argument is passed at all, so the server runs on its own
    // defaults.
    if (!config.empty()) {
        std::ofstream(dir.path() / "server.json") << config;
        options.extraArguments.push_back("--config");
        options.extraArguments.push_back((dir.path() / "server.json").string());
    }
    // The result is null when the server does not come up, so callers assert on it before using
    // it.
    return vorn::EmbeddedServer::start(options);
}

bool runUntil(const std::function<bool()>& done) {
    // The steady clock is not moved by changes to the system time, so the limit is 15 real
    // seconds, however many frames fit into them.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    // The condition is tested before the first frame and before the deadline, so a condition that
    // already holds returns true without advancing the game.
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        engine::FrameLoop::runFrames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// A dialog that was answered still exists as an object while its closing animation plays. Skipping
// it means null is returned as soon as nothing is left to answer.
vorn::MessageDialog* dialog() {
    for (vorn::MessageDialog* d : engine::GameObject::findObjectsOfType<vorn::MessageDialog>())
        if (!d->isClosing()) return d;
    return nullptr;
}

// Empty both when there is no dialog and when the dialog has no text label.
std::string dialogText() {
    vorn::MessageDialog* d = dialog();
    return d && d->messageText ? d->messageText->text() : std::string();
}

void pressOk() {
    vorn::MessageDialog* d = dialog();
    // A fatal assertion in a helper leaves only the helper: the test is marked as failed but its
    // body goes on.
    ASSERT_NE(d, nullptr);
    engine::FrameLoop::runFrames(30);  // the opening animation
    d->oOkClick();
    engine::FrameLoop::runFrames(30);
}

void StartupTest::SetUp() {
    // The reset has to come first, because it would wipe what installRun() sets up.
    engine::ResetRegistry::resetAll();
    installRun();
}

void StartupTest::TearDown() { engine::ResetRegistry::resetAll(); }

// Runs again for every new run, so the reachability and the version text go back to these values.
// A test that wants others must set them after newRun() or newInstall().
void StartupTest::installRun() {
    engine::UiSystem::install();
    engine::Renderer::setScreenSize(1920, 1080);
    engine::AppServices::current().setReachabilityOverride(engine::Reachability::ViaLocalAreaNetwork);
    engine::AppServices::current().setVersionText("1.0.0");
    // The game's dialogs, as the app installs them: start-up reaches them only through GameMessages.
    vorn::GameMessagesPresenter::install();
}

void StartupTest::newRun(const std::string& baseUrl, const std::string& playerId) {
    // Everything a process holds goes, except the store it finds on disk.
    std::unique_ptr<engine::PrefsStore> store = engine::PrefsStore::setCurrent(nullptr);
    engine::ResetRegistry::resetAll();
    engine::PrefsStore::setCurrent(std::move(store));
    installRun();
    // Tests find this canvas by name to hang their own objects under it before start-up.
    engine::UiFactory::canvas("Canvas");
    // Created after the reset, which would otherwise discard it. The display name is built from
    // the id: player-7 becomes "Name of player-7".
    services::CloudSaveService::setCurrent(std::make_unique<services::CloudSaveService>(
        services::CloudSaveService::Options{baseUrl, services::GamesIdentity{playerId, "Name of " + playerId}}));
    vorn::DBManager::setBaseUrl(baseUrl);
}

void StartupTest::newInstall(const std::string& baseUrl, const std::string& playerId) {
    // newRun() carries over whichever store is current, so putting in an empty one first is all
    // that separates a new install from a later run.
    engine::PrefsStore::setCurrent(std::make_unique<engine::MemoryPrefsStore>());
    newRun(baseUrl, playerId);
}

bool StartupTest::startUp() {
    vorn::VornRules::onFirstSceneLoaded();
    // True also when a dialog stopped start-up, so callers still have to check isInitialized;
    // false means that neither happened within the time limit.
    return runUntil([] { return vorn::VornRules::isInitialized || dialog() != nullptr; });
}

// The name is inserted without escaping, so it must not contain quotes or backslashes. Tests
// compare stored text with this result character by character, so spacing and key order count.
std::string gameText(const std::string& leader) {
    return R"({"leaderName":")" + leader + R"(","partyName":"Yeni Parti","partyShortName":"YP"})";
}

// Gold is written as a JSON string, so 555 becomes "gold":"555".
std::string profileText(const std::string& gold) { return R"({"gold":")" + gold + R"(","owned":{}})"; }

}  // namespace startup_test
