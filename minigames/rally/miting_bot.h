#pragma once
// Plays the rally as a player would, by tapping the answer buttons through the scripted
// input: it waits for each icon to answer, hesitates longer at a low skill, and at skill s
// presses the right icon with probability s (else a wrong one). It never sets the result.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class PromterItem;

class MitingBot : public engine::Component {
public:
    MitingBot(engine::ScriptedInput& input, float skill) : input_(&input), skill_(skill) {}
    MitingBot(const MitingBot&) = default;

    // Start messages and the finish dialog are the caller's to answer.
    int presses() const { return presses_; }

protected:
    void start() override;

private:
    engine::Routine play();

    engine::ScriptedInput* input_;
    float skill_;
    int presses_ = 0;
};

}  // namespace vorn
