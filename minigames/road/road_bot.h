#pragma once
// Drives the road trip as a player would, through the scripted input: it holds the up arrow,
// steers with the left and right arrows into the lane with the most room ahead, and taps the
// race button in a rival race. At a low skill it looks less often, keeps a blocked lane and
// taps slowly, so it touches traffic and loses races. It never sets the result.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class RoadBot : public engine::Component {
public:
    RoadBot(engine::ScriptedInput& input, float skill) : input_(&input), skill_(skill) {}
    RoadBot(const RoadBot&) = default;

    int taps() const { return taps_; }
    // The lateral place (right of the centre line) the bot is steering to.
    float targetLateral() const { return target_; }

protected:
    void start() override;
    void onDestroy() override;

private:
    engine::Routine drive();
    engine::Routine race();
    void hold(engine::Key key, bool down);
    float chooseLane() const;
    float roomAhead() const;

    engine::ScriptedInput* input_;
    float skill_;
    int taps_ = 0;
    float target_ = 2;
    bool up_ = false, down_ = false, left_ = false, right_ = false;
};

}  // namespace vorn
