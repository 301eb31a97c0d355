#pragma once
// Drives the road trip as a player would, through the scripted input: it holds the up arrow,
// steers with the left and right arrows into the lane that stays open longest (a good driver
// also asks where it can go once that lane shuts), brakes when every way is shut, and taps the
// race button in a rival race. The skill is how often and how far ahead it looks, how well it
// judges the gaps, whether it minds what is beside it, and how fast it taps: a careless driver
// cuts in beside traffic, runs into the back of it and loses races. It never sets the result.
#include <vector>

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
    // A vehicle as the driver sees it: lateral place, centre ahead of the bus (negative behind),
    // speed, and how near the two centres come before the hulls meet.
    struct Seen {
        float slide;
        float ahead;
        float speed;
        float reach;
    };
    struct Plan {
        float lane;
        float seconds;  // open road the plan gives, up to the horizon
    };

    engine::Routine drive();
    engine::Routine race();
    void hold(engine::Key key, bool down);
    // The traffic now; `judgement` scales the gaps ahead the driver believes in.
    std::vector<Seen> look(float judgement) const;
    // The first moment from `from` on at which the bus, at lateral place `x` and `speed`, meets
    // traffic.
    float shutAt(const std::vector<Seen>& seen, float x, float from, float speed) const;
    // Whether the way from `here` over to `x`, set off at `from`, stays clear.
    bool canCross(const std::vector<Seen>& seen, float here, float x, float from) const;
    float crossSeconds(float here, float x) const;
    Plan plan(const std::vector<Seen>& seen, float here) const;
    // The bus body's place right of the centre line.
    float bodyLateral() const;

    engine::ScriptedInput* input_;
    float skill_;
    int taps_ = 0;
    float target_ = 2;
    float speed_ = 15;
    float cruise_ = 50;
    bool mindsTheWay_ = true;
    bool up_ = false, down_ = false, left_ = false, right_ = false;
};

}  // namespace vorn
