/*
 * Sets the program up once and then plays it in one of several modes. The headless, screenshot and
 * window modes share a pattern: GameStart::run loads the first scene and may already give an exit
 * code, an optional script is played, frames are stepped, and GameStart::finish tears the world
 * and backend down. Once GameStart::run has been called, each of their ways out passes through
 * finish. The modes differ in who drives the frames: a fixed time step, or the real clock with the
 * window's events.
 */
#include "app/game_app.h"

#include <SDL2/SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include "app/autoplay/autoplay_run.h"
#include "app/backend_setup.h"
#include "app/gallery_scene.h"
#include "app/game_start.h"
#include "app/script_runner.h"
#include "app/sdl_window.h"
#include "base/json_node.h"
#include "campaign/city/city_screen.h"
#include "campaign/map/map_screen.h"
#include "election/election_day_overlay.h"
#include "election/election_process_screen.h"
#include "core/rule_hooks_glue.h"
#include "engine/audio/audio.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/platform/app_services.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/settings.h"
#include "engine/render/png_image.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"
#include "hq/building/hq_screen.h"
#include "minigames/board/board_screen.h"
#include "minigames/law/law_screen.h"
#include "minigames/penalty/penalty_screen.h"
#include "minigames/rally/miting_screen.h"
#include "minigames/road/road_screen.h"
#include "minigames/tv/tv_screen.h"
#include "party/customize/customize.h"
#include "party/menu/menu_scenes.h"
#include "services/analytics/analytics_files.h"
#include "services/avatar/avatar.h"
#include "sound/song_files.h"
#include "state/current_game.h"
#include "state/lang.h"
#include "state/permanent.h"
#include "state/save_health.h"
#include "ui/dialog_templates.h"
#include "ui/document_registry.h"
#include "ui/game_messages_presenter.h"
#include "ui/wallet_dialogs.h"

namespace vorn {
namespace {

// Without a stored language document the texts come from the one shipped with the content.
void ensureLanguage() {
    // A version above 0 means a language document is already in place, and it wins. If the shipped
    // text is missing or does not parse, the language is left as it is and start-up goes on.
    if (Lang::version() > 0) return;
    if (auto text = engine::Resources::loadText("Lang")) {
        auto parsed = JsonNode::parse(*text);
        if (parsed) Lang::setJson(*parsed.document);
    }
}

// No script counts as success. On failure it only reports and returns false; the caller still has
// to finish the game and choose the exit code.
bool runScript(const AppOptions& options) {
    if (options.scriptFile.empty()) return true;
    std::ifstream file(options.scriptFile);
    if (!file) {
        std::cerr << "vorn: cannot read the script " << options.scriptFile << "\n";
        return false;
    }
    ScriptRunner runner(std::cout);
    if (!runner.run(file)) {
        std::cerr << "vorn: script step failed: " << runner.failure() << "\n";
        return false;
    }
    return true;
}

// Headless and screenshot runs wait for start-up at fixed frame steps.
bool headlessFrame() {
    // Never asks to stop, so the wait in GameStart ends only when start-up is done, a message
    // waits for the player or the time limit passes.
    engine::FrameLoop::step(engine::FrameLoop::headlessFrameTime());
    return true;
}

int runHeadless(const AppOptions& options) {
    // There is no window to supply a size here, so it is set before the first scene is loaded.
    engine::Renderer::setScreenSize(options.width, options.height);
    // An empty result means carry on. Any value ends the run, 0 included, so the test is for
    // presence and not for a non-zero code.
    if (auto code = GameStart::run(options, true, headlessFrame)) {
        GameStart::finish();
        return *code;
    }
    const engine::PrefsHealth atStart = engine::PrefsStore::current().health();
    if (!atStart.setAside.empty())
        std::cerr << "vorn: the damaged store (" << atStart.damage << ") was kept as " << atStart.setAside << "\n";
    // The frames run before the script here, so its first step meets a scene that has already been
    // stepped; the screenshot mode runs them afterwards.
    engine::FrameLoop::runFrames(options.frames);
    const bool ok = runScript(options);
    GameStart::finish();
    if (!ok) return 1;
    // Asked after finish, so a save that fails during the teardown counts too. A failed script has
    // already returned 1 and takes precedence over this code.
    if (SaveHealth::failedThisRun()) {
        std::cerr << "vorn: saving failed during this run: " << SaveHealth::lastFailure() << "\n";
        return 5;
    }
    return 0;
}

int runScreenshot(const AppOptions& options) {
    std::string error;
    auto window = SdlWindow::open(options.width, options.height, true, error);
    if (!window) {
        std::cerr << "vorn: " << error << "\n";
        engine::Log::error("screenshot: " + error);
        return 3;
    }
    if (auto code = GameStart::run(options, true, headlessFrame)) {
        GameStart::finish();
        return *code;
    }
    const bool ok = runScript(options);
    // At least one frame follows the script, even when 0 are asked for, so the picture shows the
    // result of its last step.
    if (ok) engine::FrameLoop::runFrames(std::max(1, options.frames));
    // The pixels are read before finish, which resets the world, and while the window is still
    // open.
    engine::PixelImage image{engine::Renderer::screenWidth(), engine::Renderer::screenHeight(),
                             engine::Renderer::readScreenPixels()};
    GameStart::finish();
    if (!ok) return 1;
    if (!engine::writePng(options.screenshotFile, image)) return 4;
    engine::Log::info("screenshot written to " + options.screenshotFile);
    return 0;
}

int runWindow(const AppOptions& options) {
    std::string error;
    auto window = SdlWindow::open(options.width, options.height, false, error);
    if (!window) {
        std::cerr << "vorn: " << error << "\n";
        engine::Log::error("window: " + error);
        return 3;
    }
    std::string audioError;
    // Sound is optional: without a backend the run continues and only a warning is logged.
    if (auto audio = engine::createSdlMixerAudioBackend(&audioError)) {
        engine::Audio::setBackend(std::move(audio));
    } else {
        engine::Log::warning("no sound device, playing silently: " + audioError);
    }
    using Clock = std::chrono::steady_clock;
    // The time one frame may take: at the 60 frames per second set in prepare about 16.7 ms.
    const auto budget = std::chrono::duration<double>(1.0 / engine::FrameLoop::targetFrameRate());
    auto last = Clock::now();
    // Serves both the wait during start-up and the main loop. It holds last by reference, so the
    // two share one clock; false means the window was closed.
    const auto frame = [&] {
        if (!window->pumpEvents()) return false;
        const auto now = Clock::now();
        // A long stall (a dragged window, a debugger) counts as one slow frame.
        const float seconds = std::min(0.1f, std::chrono::duration<float>(now - last).count());
        last = now;
        engine::FrameLoop::step(seconds);
        window->present();
        const auto spent = Clock::now() - now;
        // Sleeps off the rest of the budget: after 5 ms of work about 11.7 ms remain. A frame over
        // budget does not sleep, and the next one gets the longer time step.
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
        return true;
    };
    // The player watches start-up behind the busy indicator; only a new game waits for it.
    if (auto code = GameStart::run(options, false, frame)) {
        // Closing the window while a new game waits for start-up also ends here, with code 0 and
        // without the pause notice sent below.
        GameStart::finish();
        return *code;
    }
    if (!runScript(options)) {
        GameStart::finish();
        return 1;
    }
    // After the script the player carries on with the mouse.
    window->takeInput();
    // Restarts the clock, or the time spent on start-up and the script would make the first frame
    // a slow one of up to 0.1 s.
    last = Clock::now();
    while (frame()) {
    }
    // Closing the window is the desktop's way into the background: save like a phone would.
    engine::AppServices::current().notifyPause(true);
    // Must follow the pause notice: finish resets the world and stops the backend, which saving
    // may still need.
    GameStart::finish();
    engine::Log::info("quit");
    return 0;
}

}  // namespace

// The order matters: the data folder comes first because the log file, the settings and the songs
// lie in it. A failure before the log is set goes to stderr alone.
bool GameApp::prepare(const AppOptions& options) {
    const engine::DataPaths paths = engine::DataPaths::resolve(options.paths);
    if (!paths.ensureDataDir()) {
        std::cerr << "vorn: cannot use the data folder " << paths.dataDir() << "\n";
        return false;
    }
    engine::Log::setFile(paths.logFile().string());
    services::AnalyticsFiles::setDataDir(paths.dataDir());
    try {
        engine::Settings::setCurrent(engine::Settings::load(paths.settingsFile()));
    } catch (const engine::SettingsError& error) {
        std::cerr << "vorn: " << error.what() << "\n";
        engine::Log::error(error.what());
        return false;
    }
    if (!BackendSetup::prepare(paths)) return false;
    engine::Resources::addFolder(VORN_CONTENT_DIR);
    engine::AudioClip::addResourceFolder(std::filesystem::path(VORN_CONTENT_DIR) / "assets");
    SongFiles::setFolder(paths.dataDir() / "songs");
    services::registerAvatarTemplates();
    engine::FrameLoop::setTargetFrameRate(60);
    engine::UiSystem::install();
    DialogTemplates::registerAll();
    RuleHooksGlue::install();
    GameMessagesPresenter::install();
    WalletDialogs::install();
    GalleryScene::registerScene();
    HQScreen::registerScene();
    MapScreen::registerScene();
    CityScreen::registerScene();
    MitingScreen::registerScene();
    RoadScreen::registerScene();
    TvScreen::registerScene();
    BoardScreen::registerScene();
    LawScreen::registerScene();
    PenaltyScreen::registerScene();
    ElectionProcessScreen::registerScene();
    ElectionDayOverlay::install();
    // What a script's "doc" step can print.
    DocumentRegistry::add("game", [] { return CurrentGame::json().dump(); });
    // A function and not a finished string, so the dump shows the state at the moment it is asked
    // for.
    DocumentRegistry::add("permanent", [] { return Permanent::json().dump(); });
    MenuScenes::registerAll();
    Customize::registerScene();
    // Needs the content folder added above, since the fallback text is loaded through Resources.
    ensureLanguage();
    return true;
}

// Call it only after prepare has returned true. The first match wins: autoplay goes before a
// screenshot and a screenshot before headless, so giving both of the latter takes the picture.
int GameApp::run(const AppOptions& options) {
    if (options.autoplay.on) return AutoplayRun::run(options);
    if (!options.screenshotFile.empty()) return runScreenshot(options);
    if (options.headless) return runHeadless(options);
    return runWindow(options);
}

}  // namespace vorn
