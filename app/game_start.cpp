#include "app/game_start.h"

#include <chrono>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "app/backend_setup.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "party/logo/custom_texture_generator.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/new_game.h"
#include "state/permanent.h"
#include "state/save_health.h"
#include "state/scene_names.h"
#include "ui/message_dialog.h"

namespace vorn {
namespace {

// A start-up that has not finished by then is waiting for something other than our backend.
constexpr auto kStartUpLimit = std::chrono::seconds(30);

// A retry or update message is up: start-up now waits for the player, not the network.
bool waitingForThePlayer() {
    for (MessageDialog* dialog : engine::GameObject::findObjectsOfType<MessageDialog>()) {
        if (!dialog->isClosing()) return true;
    }
    return false;
}

// False when the window was closed meanwhile.
bool awaitStartUp(const GameStart::Frame& frame) {
    const auto deadline = std::chrono::steady_clock::now() + kStartUpLimit;
    while (!VornRules::isInitialized && !waitingForThePlayer()) {
        if (std::chrono::steady_clock::now() > deadline) {
            engine::Log::warning("start-up still not finished after " + std::to_string(kStartUpLimit.count()) + " s");
            break;
        }
        if (!frame()) return false;
        // Replies come from worker threads; give them a moment between frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

std::string partyList() {
    std::string list;
    for (const std::string& tag : ContentsData::parties().keys()) list += (list.empty() ? "" : ", ") + tag;
    return list.empty() ? "none" : list;
}

// A screen past the new-game road, loaded directly, stands for a game under way whose first
// board has chosen the party's line: the content's first three ideologies and countries, no
// allies. Without one the headquarters would send the game to that board first.
bool beforeFirstBoard(std::string_view scene) {
    return scene == SceneNames::kMainMenu || scene == SceneNames::kCustomize || scene == SceneNames::kPrepareStart ||
           scene == SceneNames::kPrepareCustomLogo;
}

void chooseFirstPolitics() {
    const std::vector<std::string> countries = ContentsData::json()["countries"].keys();
    const int icons = ContentsData::json()["ideology"]["icons"].count();
    for (int slot = 0; slot < 3; ++slot) {
        if (slot < icons) CurrentGame::setPolitics("ideology", slot, JsonNode(slot));
        if (slot < static_cast<int>(countries.size())) CurrentGame::setPolitics("countries", slot, JsonNode(countries[slot]));
    }
    Permanent::saveActiveGameToSlot();
}

// 0 when the game is running, else the exit code.
int startNewGame(const AppOptions& options) {
    if (!VornRules::isInitialized) {
        std::cerr << "vorn: start-up did not finish (no content from the backend?), so no new game was started\n";
        return 6;
    }
    const auto party = NewGame::partyFor(options.newGameParty);
    if (!party) {
        std::cerr << "vorn: no party tagged " << options.newGameParty << " in the content (its parties: " << partyList()
                  << ")\n";
        return 2;
    }
    if (!NewGame::start(*party)) {
        std::cerr << "vorn: every save slot of the data folder is taken; use another --data-dir\n";
        return 2;
    }
    if (!beforeFirstBoard(options.scene)) chooseFirstPolitics();
    engine::Log::info("new game of " + *party);
    return 0;
}

}  // namespace

std::optional<int> GameStart::run(const AppOptions& options, bool waitForStartUp, const Frame& frame) {
    if (!engine::SceneRegistry::has(options.scene)) {
        std::cerr << "vorn: no scene named " << options.scene << "\n";
        return 2;
    }
    BackendSetup::startBackend();
    engine::Log::info("Before first Scene loaded");
    engine::SceneManager::loadNow(options.scene);
    engine::Log::info("After first Scene loaded");
    VornRules::onFirstSceneLoaded();
    if (waitForStartUp || options.newGame) {
        if (!awaitStartUp(frame)) return 0;
        if (options.newGame) {
            if (const int code = startNewGame(options)) return code;
        } else if (VornRules::isInitialized && CurrentGame::gameIdDB() == -1) {
            // No game is under way: the document the first scene filled in read a map that was
            // not loaded yet (an empty one on a fresh data folder) and would keep it.
            CurrentGame::clearAll();
        }
        // A retry the player must answer stays on screen; otherwise the run begins afresh.
        if (VornRules::isInitialized) engine::SceneManager::loadNow(options.scene);
        // The party's logo and flag, as the new-game road makes them before its first screen:
        // the first scene, loaded before the game existed, may have drawn them for no party.
        if (options.newGame && VornRules::isInitialized) CustomTextureGenerator::generate({});
    }
    // On the scene the run goes on with, so the message is not lost with the first one.
    SaveHealth::checkAtStart();
    return std::nullopt;
}

void GameStart::finish() {
    engine::World::reset();
    BackendSetup::stopBackend();
}

}  // namespace vorn
