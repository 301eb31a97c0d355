#pragma once
// Goes down to the garage and buys what it is asked for the way a player would, through the
// same pointer events: the garage tapped twice in the building, its menu opened, the tab and
// the item tapped, the offer answered, then back to the headquarters. It keeps a reserve of
// budget untouched. A low skill waits longer and now and then turns an offer down first.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class GarageBot : public engine::Component {
public:
    // Items of content "garage"."bus" by "var": a part to own and wear, a vehicle ("action")
    // to add once more each time it is named.
    GarageBot(engine::ScriptedInput& input, float skill, std::vector<std::string> wants, int reserve = 0)
        : input_(&input), skill_(skill), wants_(std::move(wants)), reserve_(reserve) {}
    GarageBot(const GarageBot&) = default;

    // Everything asked for is bought (or cannot be) and the bot is back in the headquarters.
    bool done() const { return done_; }
    // The screen point the bot presses next; none while it waits.
    bool nextPress(engine::Vector2& at);

protected:
    void update() override;

private:
    // The wish being worked on, its category; false when none is left that can be had.
    bool currentWish(std::string& var, std::string& category);
    engine::ScriptedInput* input_;
    float skill_;
    std::vector<std::string> wants_;
    int reserve_;
    float waited_ = 0.0f;
    bool done_ = false;
    bool declinedOnce_ = false;
    // The count of the vehicle wished for when the wish began; -1 between wishes.
    int countAtStart_ = -1;
};

}  // namespace vorn
