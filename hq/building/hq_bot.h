#pragma once
// Plays the headquarters the way a player would, through the same pointer events: answers an
// open question, opens the actions, holds a law when one may be held, and otherwise goes to
// the national map. A low skill hesitates longer and now and then looks at the finances first.
#include <string>

#include "engine/core/component.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class HqBot : public engine::Component {
public:
    // `input` must stay the installed input source while the bot plays.
    HqBot(engine::ScriptedInput& input, float skill) : input_(&input), skill_(skill) {}
    HqBot(const HqBot&) = default;

    // The path of the object the bot taps next ("" when it waits).
    std::string nextTap() const;
    float skill() const { return skill_; }

protected:
    void update() override;

private:
    bool lawPossible() const;
    engine::ScriptedInput* input_;
    float skill_;
    float waited_ = 0.0f;
    bool detoured_ = false;
};

}  // namespace vorn
