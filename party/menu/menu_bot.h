#pragma once
// A player for the way into a game, for demos and the whole-game bot: on the main menu it
// continues the running game or starts a new one, on the start screen it takes a slot. It
// taps through the same pointer events a player's would make, pausing before each tap the
// longer the lower its skill (0 to 1); below half skill it first reads the whole tutorial.
// A player coming back to pick a game (`fromList`) loads the running one from the slot list
// instead of continuing it.
#include "engine/core/component.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class MenuBot : public engine::Component {
public:
    // On a new object of the current screen; the input from then on comes from the bot.
    // A caller that already drives a scripted input (the whole-game bot) hands it over.
    static MenuBot* attach(float skill, engine::ScriptedInput* input = nullptr, bool fromList = false);

    float skill = 1.0f;
    bool fromList = false;
    // A new game even where the running one could be continued.
    bool newGame = false;

protected:
    void start() override;

private:
    engine::Routine play();
    engine::Routine mainMenu();
    engine::Routine startScreen();
    // Waits as a player would, then taps the active object at `path`; false when it is not there.
    engine::Routine tap(const char* path, bool* done);
    float hesitation() const;
    engine::ScriptedInput* input_ = nullptr;
};

}  // namespace vorn
