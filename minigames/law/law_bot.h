#pragma once
// Plays the law vote as a player would, through the scripted input: it taps the law text,
// holds the duck button while a flying kick comes in, and when a deputy comes within reach it
// strikes towards him (a punch up close, else a kick). Its reaction time shrinks with skill;
// a weak bot is also slow to tap. It never sets the result.
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class LawBot : public engine::Component {
public:
    LawBot(engine::ScriptedInput& input, float skill) : input_(&input), skill_(skill) {}
    LawBot(const LawBot&) = default;

    // The start messages, the law's choice and the finish are the caller's to answer.
    int taps() const { return taps_; }
    int strikes() const { return strikes_; }
    int ducks() const { return ducks_; }
    float reactionTime() const;

protected:
    void start() override;

private:
    engine::Routine play();
    void click(const char* path);

    engine::ScriptedInput* input_;
    float skill_;
    int taps_ = 0;
    int strikes_ = 0;
    int ducks_ = 0;
};

}  // namespace vorn
