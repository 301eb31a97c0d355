#pragma once
// Plays the national map as a player would, through the pointer of a scripted input: it
// finds its target province, taps it, and starts the action the right panel offers there (an
// event where the leader stands, else the bus trip), choosing in the dialogs until the event
// dialog's Join. At a low skill it hesitates longer and first taps a neighbouring province
// by mistake. It never writes the game itself.
#include <string>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class MapBot : public engine::Component {
public:
    // `skill` from 0 to 1; `input` must stay the installed input source.
    MapBot(engine::ScriptedInput& input, float skill, std::string target)
        : input_(&input), skill_(skill), target_(std::move(target)) {}
    MapBot(const MapBot&) = default;

    bool finished() const { return finished_; }
    // Provinces tapped by mistake on the way.
    int mistakes() const { return mistakes_; }

protected:
    void start() override;

private:
    engine::Routine play();
    engine::Routine pause();
    // Taps the centre of the active UI object at `path`; false when there is none.
    bool tap(const std::string& path);
    bool tapProvince(const std::string& city);
    engine::Routine answer(const std::string& path);

    engine::ScriptedInput* input_;
    float skill_;
    std::string target_;
    bool finished_ = false;
    int mistakes_ = 0;
};

}  // namespace vorn
