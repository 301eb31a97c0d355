#pragma once
// Plays the board meeting as a player would, by clicking members through the scripted input:
// it notices a member who stood up after a reaction time that is longer at a low skill,
// brings the gavel down on an opponent with a probability that grows with the skill and
// leaves supporters to cheer, though a careless (low-skill) bot hits one now and then; an
// opponent it let be is looked at again after a while (sooner at a high skill). It
// never sets the score. The opening messages and the result are the caller's to answer.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class Muhalif;

class BoardBot : public engine::Component {
public:
    BoardBot(engine::ScriptedInput& input, float skill) : input_(&input), skill_(skill) {}
    BoardBot(const BoardBot&) = default;

    int opponentsTapped() const { return opponentsTapped_; }
    int supportersTapped() const { return supportersTapped_; }

protected:
    void start() override;

private:
    engine::Routine play();
    void click(Muhalif& member);

    engine::ScriptedInput* input_;
    float skill_;
    int opponentsTapped_ = 0;
    int supportersTapped_ = 0;
};

}  // namespace vorn
