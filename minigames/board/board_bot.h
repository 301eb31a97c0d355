#pragma once
// Plays the board meeting as a player would, by clicking members through the scripted input.
// It means to bring the gavel down on every opponent and to leave supporters to cheer; the
// skill is how well it manages: it notices a member who stood up after a reaction time that is
// longer and more uneven at a low skill, now and then takes an opponent still showing his
// first mark for a supporter (looked at again a moment later) or a supporter for an opponent,
// and its click sometimes lands over the member's head (tried again once it sees him still
// standing). It aims at a part of the member that shows past those standing in front of him.
// It never sets the score. The opening messages and the result are the caller's to answer.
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
    float reactionSeconds(float skill) const;
    // False when no part of the member shows past those standing in front of him.
    bool click(Muhalif& member, bool wide);

    engine::ScriptedInput* input_;
    float skill_;
    int opponentsTapped_ = 0;
    int supportersTapped_ = 0;
};

}  // namespace vorn
