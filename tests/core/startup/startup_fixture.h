#pragma once
// Runs of the game's start-up on one shared store: a "run" has the caches and class-wide
// state of a fresh process, a "new install" also an empty store. The backend is a real
// vorn-server on a free loopback port with its own temporary folder.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/embedded_server.h"
#include "services/cloud/games_identity.h"
#include "ui/message_dialog.h"

namespace startup_test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// A loopback address where nothing listens.
inline const char* kClosedBaseUrl = "http://127.0.0.1:1/";

struct ServedVersions {
    int data = 3;
    int map = 4;
    int lang = 5;
};

// A vorn-server serving small documents with these versions; `config` is its settings file
// text (empty: none).
std::unique_ptr<vorn::EmbeddedServer> startServer(const TempDir& dir, ServedVersions versions = {},
                                                  const std::string& config = {});

// Steps frames (with short real pauses, so network answers can arrive) until `done`; false
// after 15 seconds.
bool runUntil(const std::function<bool()>& done);

// The message dialog on screen, or null; its text.
vorn::MessageDialog* dialog();
std::string dialogText();
// Presses OK and lets the closing animation finish.
void pressOk();

class StartupTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The caches and class-wide state of a new process, on the same store, talking to
    // `baseUrl` as the games player `playerId`.
    void newRun(const std::string& baseUrl, const std::string& playerId = "player-1");
    // A new run on an empty store.
    void newInstall(const std::string& baseUrl, const std::string& playerId = "player-1");
    // The first-scene start of the process; true once start-up finished or a dialog shows.
    bool startUp();

    TempDir dir;

private:
    // What each run installs before start-up: the UI, the screen, the network, the dialogs.
    static void installRun();
};

// A game document and a profile as the cloud merge tells them apart, in the compact text
// the documents are written in.
std::string gameText(const std::string& leader);
std::string profileText(const std::string& gold);

}  // namespace startup_test
