#pragma once
// Plays the shoot-out as a player would, through the scripted input: for each kick it waits
// for the swinging marker to come to the spot it means to aim at, presses on the goal,
// holds until the power bar reaches the height it wants and lets go. The aim and power it
// means carry an error that shrinks with skill. It never sets the result.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class PenaltyBot : public engine::Component {
public:
    static constexpr float kAimX = 85;  // well inside the right post, clear of the keeper's stand
    static constexpr float kAimSpread = 200;
    static constexpr float kPowerHeight = 130;
    static constexpr float kPowerSpread = 130;
    // However the marker's sweep falls between frames, the bot presses within this many
    // sweeps of the marker.
    static constexpr float kMaxAimSweeps = 3;

    PenaltyBot(engine::ScriptedInput& input, float skill) : input_(&input), skill_(skill) {}
    PenaltyBot(const PenaltyBot&) = default;

    int kicks() const { return kicks_; }

protected:
    void start() override;

private:
    engine::Routine play();
    engine::Routine waitForAim(float aim);

    engine::ScriptedInput* input_;
    float skill_;
    int kicks_ = 0;
};

}  // namespace vorn
