#pragma once
// Plays the customisation screen as a player would, through the pointer and the keyboard of
// a scripted input: a gender, a skin tone, the body, a suit and its colour, a name for the
// leader, a name, short name and colours for the party, then Save and Start. At a low skill
// it hesitates longer between taps, first types a name the rules refuse (and answers the
// message), and tries on a suit it then does not buy. It never writes the game itself.
// Given a party tag, it takes over that real party (buying it when it has a price) instead of
// founding one.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class CustomizeBot : public engine::Component {
public:
    // `skill` from 0 to 1; `input` must stay the installed input source.
    CustomizeBot(engine::ScriptedInput& input, float skill, std::string realParty = {})
        : input_(&input), skill_(skill), realParty_(std::move(realParty)) {}
    CustomizeBot(const CustomizeBot&) = default;

    bool finished() const { return finished_; }
    // How often the screen refused a name the bot gave.
    int refusals() const { return refusals_; }

protected:
    void start() override;

private:
    engine::Routine play();
    // Taps the centre of the active object at `path`; false when there is none.
    bool tap(const std::string& path);
    engine::Routine pause();
    engine::Routine typeInto(std::string field, std::string text);
    engine::Routine answerRefusal();
    engine::Routine takeRealParty();

    engine::ScriptedInput* input_;
    float skill_;
    std::string realParty_;
    bool finished_ = false;
    int refusals_ = 0;
};

}  // namespace vorn
