#pragma once
// Plays the national map as a player would, through the pointer of a scripted input: it
// finds its target province, taps it, and starts the action the right panel offers there (an
// event where the leader stands, else the bus trip), choosing in the dialogs until the event
// dialog's Join. At a low skill it hesitates longer and first taps a neighbouring province
// by mistake. It never writes the game itself. A caller with a plan of its own (the
// whole-game bot) names the action instead.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class MapBot : public engine::Component {
public:
    // Auto: an event where the leader stands (the rally when sure, else the penalty), else
    // the bus trip. NationalSurvey and Back need no target.
    enum class Action { Auto, Meeting, Penalty, Travel, Survey, NationalSurvey, Office, ShowCity, Back };

    // `skill` from 0 to 1; `input` must stay the installed input source.
    MapBot(engine::ScriptedInput& input, float skill, std::string target, Action action = Action::Auto)
        : input_(&input), skill_(skill), target_(std::move(target)), action_(action) {}
    MapBot(const MapBot&) = default;

    // The action was carried out to its end (a dialog answered, a screen on its way).
    bool finished() const { return finished_; }
    // The bot has nothing more to do, whether it finished or was stopped on the way.
    bool done() const { return done_; }
    // Provinces tapped by mistake on the way.
    int mistakes() const { return mistakes_; }

protected:
    void start() override;

private:
    engine::Routine play();
    engine::Routine steps();
    engine::Routine survey(const std::string& button);
    engine::Routine pause();
    // Taps the centre of the active UI object at `path`; false when there is none.
    bool tap(const std::string& path);
    bool tapProvince(const std::string& city);
    engine::Routine answer(const std::string& path);

    engine::ScriptedInput* input_;
    float skill_;
    std::string target_;
    Action action_;
    bool finished_ = false;
    bool done_ = false;
    int mistakes_ = 0;
};

}  // namespace vorn
