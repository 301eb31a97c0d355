#pragma once
// Plays the town square as a player would, through the pointer of a scripted input: it taps
// an empty plot and builds there (in government) or announces in the press (in opposition),
// choosing in the dialogs, and closes the newspaper. A skilled player takes the dearest entry
// the budget covers, an unsure one the first; at a low skill it hesitates longer and first
// taps the bare square by mistake. It never writes the game itself. A caller with a plan of
// its own (the whole-game bot) names the line instead: a building to announce, or an action
// of the party office (its campaign).
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/vector.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class CityBot : public engine::Component {
public:
    // `skill` from 0 to 1; `input` must stay the installed input source.
    CityBot(engine::ScriptedInput& input, float skill) : input_(&input), skill_(skill) {}
    CityBot(const CityBot&) = default;

    struct Plan {
        enum class Kind { Auto, Announce, Campaign };
        Kind kind = Kind::Auto;
        // Announce: the building's name; Campaign: the line of the office's action.
        std::string line;
    };
    void setPlan(Plan plan) { plan_ = std::move(plan); }

    bool finished() const { return finished_; }
    // Nothing more to do, whether it built or found nothing it could.
    bool done() const { return done_; }
    int mistakes() const { return mistakes_; }

protected:
    void start() override;

private:
    engine::Routine play();
    engine::Routine steps();
    engine::Routine pause();
    bool tap(const std::string& path);
    bool tapWorld(engine::Vector3 at);
    // The line of the open chooser this player takes; empty when none.
    std::string pick() const;
    // The empty plot the plan's building fits, else the first empty one.
    engine::GameObject* emptyPlot() const;
    engine::Routine campaign();
    // Takes the open chooser's line and confirms it, or cancels the chooser when no line will
    // do; `chose_` says which.
    engine::Routine chooseLine();

    engine::ScriptedInput* input_;
    float skill_;
    Plan plan_;
    bool finished_ = false;
    bool done_ = false;
    bool chose_ = false;
    int mistakes_ = 0;
};

}  // namespace vorn
