#pragma once
// Plays the debate as a player would, by tapping the answer buttons through the scripted
// input: it notices each question after a reaction time (longer at a low skill) and at skill
// s presses its icon with probability s, else a wrong one. It never sets the result.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class TVitem;

class TvBot : public engine::Component {
public:
    TvBot(engine::ScriptedInput& input, float skill) : input_(&input), skill_(skill) {}
    TvBot(const TvBot&) = default;

    int presses() const { return presses_; }

protected:
    void update() override;

private:
    bool handled(const TVitem* item) const;

    engine::ScriptedInput* input_;
    float skill_;
    int presses_ = 0;
    long long nextPressFrame_ = 0;
    std::vector<engine::Handle<TVitem>> handled_;
};

}  // namespace vorn
