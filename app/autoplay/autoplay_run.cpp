/*
 * Plays a whole autoplay session and turns its end into an exit code. AutoplayRun::run chooses how
 * frames are made and hands that to play as a function, which returns false once the window is
 * closed. play starts the game, refuses a party or save slot the run could not use, installs the
 * director, then calls the frame function until the director's outcome leaves Running. Each way
 * out of play goes through GameStart::finish, after the last read of the director and the screen.
 */
#include "app/autoplay/autoplay_run.h"

#include <chrono>
#include <functional>
#include <iostream>
#include <memory>
#include <thread>

#include "app/autoplay/autoplay_director.h"
#include "app/autoplay/demo_pace.h"
#include "app/autoplay/dialog_hand.h"
#include "app/game_start.h"
#include "app/sdl_window.h"
#include "core/db_manager.h"
#include "engine/core/frame_loop.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/platform/app_services.h"
#include "engine/render/png_image.h"
#include "engine/render/renderer.h"
#include "party/menu/real_party_item.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/save_health.h"
#include "state/stocks.h"

namespace vorn {
namespace {

bool headlessFrame() {
    engine::FrameLoop::step(engine::FrameLoop::headlessFrameTime());
    // Replies of the backend come from worker threads; a moment between frames lets them in.
    std::this_thread::yield();
    // There is no window to close, so only the director's outcome ends a headless run.
    return true;
}

// Plays until the director is done or the window closes; the exit code.
int play(const AppOptions& options, const std::function<bool()>& frame) {
    // A code returned here means the start itself decided how the program ends, so no director is
    // installed.
    if (auto code = GameStart::run(options, true, frame)) {
        GameStart::finish();
        return *code;
    }
    const std::string& party = options.autoplay.party;
    if (!party.empty() && !ContentsData::parties().HasField(party)) {
        std::cerr << "vorn: no party tagged " << party << " in the content\n";
        GameStart::finish();
        return 2;
    }
    // A run plays a game of its own, never one a player left in the folder, unless asked to.
    const AutoplayDirector::Game game = options.newGame ? AutoplayDirector::Game::Given
                                        : options.autoplay.continueGame && CurrentGame::canContinueGame()
                                            ? AutoplayDirector::Game::Continued
                                            : AutoplayDirector::Game::NewOnMenu;
    // Also reached when --continue found no game to continue, since the choice above then falls
    // back to a new one. A negative slot means none is free.
    if (game == AutoplayDirector::Game::NewOnMenu && CurrentGame::getEmptyInternalSaveSlots() < 0) {
        std::cerr << "vorn: every save slot of the data folder is taken; use another --data-dir, or --continue\n";
        GameStart::finish();
        return 2;
    }
    // A new game takes the party over only once it is bought; the store is no road for the bot.
    if (!party.empty() && game == AutoplayDirector::Game::NewOnMenu) {
        const JsonNode taken = ContentsData::parties()[party];
        // Only a shown price in gold can stop the run, and an exact amount is enough: a price of
        // 50 passes with 50 gold.
        if (RealPartyItem::showsPrice(taken) && Stocks::isGold(taken) && Stocks::gold() < taken["price"].i()) {
            std::cerr << "vorn: party " << party << " costs " << taken["price"].i() << " gold and the profile holds "
                      << Stocks::gold() << "\n";
            GameStart::finish();
            return 2;
        }
    }
    // Tests for presence, not for a non-zero value, so --seed 0 seeds too. It comes before the
    // director, so the bots' draws follow the seed.
    if (options.autoplay.seed) engine::Random::seed(*options.autoplay.seed);
    DBManager::setBotScores(true);
    AutoplayDirector* director = AutoplayDirector::install(options.autoplay, game, std::cout);
    engine::Log::info("autoplay: " + std::to_string(options.autoplay.periods) + " period(s) at skill " +
                      std::to_string(options.autoplay.skill));
    // A closed window ends the loop with the outcome still Running. The screenshot is then
    // skipped, and the exit code is 0, or 5 when a save failed.
    bool open = true;
    while (open && director->outcome() == AutoplayDirector::Outcome::Running) open = frame();
    if (!open) {
        // Closing the demo's window is the desktop's way into the background, as for a player.
        engine::AppServices::current().notifyPause(true);
        engine::Log::info("quit");
    }
    const AutoplayDirector::Outcome outcome = director->outcome();
    // The accessors return references into the director, so copies are taken to keep the message
    // below independent of it after finish.
    const std::string stuck = director->stuckScene();
    const std::string reason = director->stuckReason();
    if (!options.screenshotFile.empty() && outcome != AutoplayDirector::Outcome::Running) {
        // The pixels are read before finish, while the last frame is still there. A failed write
        // returns 4 even for a stuck run.
        engine::PixelImage image{engine::Renderer::screenWidth(), engine::Renderer::screenHeight(),
                                 engine::Renderer::readScreenPixels()};
        if (!engine::writePng(options.screenshotFile, image)) {
            GameStart::finish();
            return 4;
        }
    }
    GameStart::finish();
    if (outcome == AutoplayDirector::Outcome::Stuck) {
        std::cerr << "vorn: autoplay stuck on " << stuck << " (" << reason << ")\n";
        return 1;
    }
    // Checked after finish, so a failure recorded while finishing counts too. A stuck run has
    // already returned 1 by then.
    if (SaveHealth::failedThisRun()) {
        std::cerr << "vorn: saving failed during this run: " << SaveHealth::lastFailure() << "\n";
        return 5;
    }
    return 0;
}

}  // namespace

// Besides the codes named in the header, 2 means a refused party or save slot, 3 no window, 4 an
// unwritten screenshot and 5 a failed save; a code from GameStart::run passes through unchanged.
int AutoplayRun::run(const AppOptions& options) {
    if (options.headless) {
        engine::Renderer::setScreenSize(options.width, options.height);
        return play(options, headlessFrame);
    }
    std::string error;
    auto window = SdlWindow::open(options.width, options.height, !options.screenshotFile.empty(), error);
    if (!window) {
        std::cerr << "vorn: " << error << "\n";
        engine::Log::error("autoplay: " + error);
        return 3;
    }
    if (!options.screenshotFile.empty()) {
        // Nothing here pumps events, presents or sleeps, so the run goes as fast as the machine
        // allows, on the same fixed step as a headless one.
        return play(options, [] {
            engine::FrameLoop::step(engine::FrameLoop::headlessFrameTime());
            return true;
        });
    }
    // The demo: fixed game frames at 60 Hz, sped up where a viewer can follow it.
    using Clock = std::chrono::steady_clock;
    const auto budget = std::chrono::duration<double>(1.0 / engine::FrameLoop::targetFrameRate());
    const int speed = options.autoplay.speed;
    // Capturing by reference works because play returns before window, budget and speed go out of
    // scope.
    return play(options, [&] {
        const auto started = Clock::now();
        if (!window->pumpEvents()) return false;
        // Asked anew for each shown frame, since the scene or an open dialog may have changed. If
        // the director finishes in an early step the remaining ones still run, but its update
        // returns at once.
        const int steps = DemoPace::framesPerShown(engine::SceneManager::activeSceneName(),
                                                   !DialogHand::topDialog().empty(), speed);
        for (int i = 0; i < steps; ++i) engine::FrameLoop::step(engine::FrameLoop::headlessFrameTime());
        window->present();
        const auto spent = Clock::now() - started;
        // At 60 frames per second the budget is about 16.7 ms, so 10 ms of work leaves a sleep of
        // about 6.7 ms. A slower frame skips the sleep, and its lost time is not made up.
        if (spent < budget) std::this_thread::sleep_for(budget - spent);
        return true;
    });
}

}  // namespace vorn
