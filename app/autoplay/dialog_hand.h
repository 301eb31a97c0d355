#pragma once
// The whole-game bot's hand for the dialogs that the screens' bots leave to their caller: the
// mini-games' start messages and finish dialogs, the day summary, the law's choice, the
// party's politics, a random event, and whatever a bot did not answer in time. It answers
// as a player would, through the pointer: Join, OK, the cheapest choice; a question that
// would open the store or leave the game is answered No.
#include <string>

#include "engine/core/vector.h"
#include "engine/input/scripted_input.h"

namespace engine {
class GameObject;
}

namespace vorn {

class DialogHand {
public:
    // `input` must stay the installed input source.
    DialogHand(engine::ScriptedInput& input, float skill) : input_(&input), skill_(skill) {}

    // Called every frame. `eager`: the scene's bot leaves its dialogs to us, so answer after
    // a player's pause; otherwise only a dialog left open past the grace time.
    void update(bool eager);
    // The topmost open dialog under "Canvas" ("" when none).
    static std::string topDialog();

private:
    void answer(engine::GameObject& dialog);
    void tap(engine::GameObject& target);
    void drag(engine::Vector2 from, engine::Vector2 to);
    void answerPolitics(engine::GameObject& dialog);
    void answerRandomEvent(engine::GameObject& dialog);
    void answerLawChoice(engine::GameObject& dialog);

    engine::ScriptedInput* input_;
    float skill_;
    std::string open_;      // the dialog being watched
    float openFor_ = 0.0f;  // seconds since it showed, or since the last answer
    int politicsDrags_ = 0;
};

}  // namespace vorn
