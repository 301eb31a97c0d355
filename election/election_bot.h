#pragma once
// Watches the count the way a player would, through the same pointer events: an unsure
// player looks at the map for a while and says No to skipping once; a sure one skips to the
// end at once. Then it takes the score (or gives up a failed send) and leaves for the
// headquarters; over the headquarters it continues the election-day overlay.
#include <string>

#include "engine/core/component.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class ElectionBot : public engine::Component {
public:
    // `input` must stay the installed input source while the bot plays.
    ElectionBot(engine::ScriptedInput& input, float skill) : input_(&input), skill_(skill) {}
    ElectionBot(const ElectionBot&) = default;

    // The path of the object the bot taps next ("" when it waits).
    std::string nextTap() const;
    float skill() const { return skill_; }

protected:
    void update() override;

private:
    engine::ScriptedInput* input_;
    float skill_;
    float waited_ = 0.0f;
    float watched_ = 0.0f;
    bool lookedAtMap_ = false;
    bool refusedSkip_ = false;
};

}  // namespace vorn
