/*
 * Plays the menus without a player: it looks up buttons by their object path and sends clicks to
 * the place on screen where they are drawn. start() launches play(), which reads the active
 * scene's name once and runs the routine for that screen. Each routine is a chain of tap() calls
 * with fixed waits between them, so that a dialog has finished sliding before the next button is
 * looked up.
 */
#include "party/menu/menu_bot.h"

#include <string>

#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/path_input.h"
#include "state/current_game.h"
#include "state/scene_names.h"

namespace vorn {

namespace {

constexpr const char* kNewGame = "Canvas/Screen/buttons/newGameButton";
constexpr const char* kContinue = "Canvas/Screen/buttons/continueButton";
constexpr const char* kLoadGame = "Canvas/Screen/buttons/loadGameButton";
constexpr const char* kHowToPlay = "Canvas/Screen/buttons/howToPlayButton";
constexpr const char* kTutorialNext = "Canvas/HowToPlay/bar/rightButton";
constexpr const char* kTutorialClose = "Canvas/HowToPlay/closeButton";
constexpr const char* kAskOk = "Canvas/MessageDialog/insideBgr/buttons/okButton";
constexpr const char* kStart = "Canvas/Screen/startButton";
constexpr const char* kFirstSlot = "Canvas/LoadGameDialog/insideBgr/itemContents/slot1";
constexpr const char* kSlotOk = "Canvas/LoadGameDialog/insideBgr/buttons/okButton";
// The dialogs' opening and closing slides.
constexpr float kDialogSeconds = 0.6f;

bool present(const char* path) { return engine::GameObject::find(path) != nullptr; }

}  // namespace

MenuBot* MenuBot::attach(float skill, engine::ScriptedInput* input, bool fromList) {
    auto* bot = engine::GameObject::create("MenuBot")->addComponent<MenuBot>();
    // A skill of 1.7 becomes 1 and -0.2 becomes 0, so hesitation() starts out between 0.25 and
    // 1.75 seconds.
    bot->skill = skill < 0.0f ? 0.0f : skill > 1.0f ? 1.0f : skill;
    bot->input_ = input;
    bot->fromList = fromList;
    return bot;
}

void MenuBot::start() {
    // Only taken when attach() was given no input, so a caller's own script stays in use.
    if (!input_) input_ = &engine::Input::useScript();
    startRoutine(play());
}

// Skill 1 waits 0.25 seconds, 0.5 waits 1 second and 0 waits 1.75 seconds.
float MenuBot::hesitation() const { return 0.25f + (1.0f - skill) * 1.5f; }

engine::Routine MenuBot::tap(const char* path, bool* done) {
    co_await engine::WaitRealSeconds{hesitation()};
    engine::GameObject* target = engine::GameObject::find(path);
    // The lookup comes after the pause, so a button that went away meanwhile is not clicked, and
    // `done` is written before the early exit.
    if (done) *done = target != nullptr;
    if (!target) co_return;
    // The click is booked for the next frame; the two frame waits let it take effect before the
    // caller looks at the screen again.
    input_->click(engine::Time::frameCount() + 1, engine::PathInput::screenPoint(*target));
    co_await engine::WaitForNextFrame{};
    co_await engine::WaitForNextFrame{};
}

engine::Routine MenuBot::play() {
    const std::string scene = engine::SceneManager::activeSceneName();
    if (scene == SceneNames::kMainMenu) co_await mainMenu();
    if (scene == SceneNames::kPrepareStart) co_await startScreen();
}

engine::Routine MenuBot::mainMenu() {
    co_await engine::WaitUntil{[] { return VornRules::isInitialized && !present("Canvas/Screen/waitPanel"); }};
    if (skill < 0.5f) {
        co_await tap(kHowToPlay, nullptr);
        co_await engine::WaitRealSeconds{kDialogSeconds};
        while (present(kTutorialNext)) co_await tap(kTutorialNext, nullptr);
        co_await tap(kTutorialClose, nullptr);
        co_await engine::WaitRealSeconds{kDialogSeconds};
    }
    engine::GameObject* resume = engine::GameObject::find(kContinue);
    // Without a usable continue button the bot falls through to a new game.
    if (!newGame && resume && resume->getComponent<engine::Button>()->interactable) {
        if (!fromList) {
            co_await tap(kContinue, nullptr);
            co_return;
        }
        co_await tap(kLoadGame, nullptr);
        co_await engine::WaitRealSeconds{kDialogSeconds};
        // Slot ids count from 0 and the list's objects from 1: id 2 is "slot3".
        const std::string slot = "Canvas/LoadGameDialog/insideBgr/itemContents/slot" + std::to_string(CurrentGame::gameIdDB() + 1);
        co_await tap(slot.c_str(), nullptr);
        co_await tap(kSlotOk, nullptr);
        co_return;
    }
    co_await tap(kNewGame, nullptr);
    co_await engine::WaitRealSeconds{kDialogSeconds};
    // A running game is saved first: the menu asks.
    if (present(kAskOk)) co_await tap(kAskOk, nullptr);
}

engine::Routine MenuBot::startScreen() {
    co_await tap(kStart, nullptr);
    co_await engine::WaitRealSeconds{kDialogSeconds};
    // Every slot in use: the oldest-numbered one makes room.
    bool chose = false;
    // If no slot list opened, `chose` stays false and the OK tap is skipped.
    co_await tap(kFirstSlot, &chose);
    if (chose) co_await tap(kSlotOk, nullptr);
}

}  // namespace vorn
