#pragma once
// Plays the headquarters the way a player would, through the same pointer events: answers an
// open question (No to the store's), opens the actions, holds a law when one may be held, and
// otherwise goes to the national map. A low skill hesitates longer and now and then looks at
// the finances first. A caller with a plan of its own (the whole-game bot) sets the goal
// instead, such as building a room of a kind in a free slot (tapped where the view shows it).
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/vector.h"
#include "engine/input/scripted_input.h"

namespace vorn {

class HqBot : public engine::Component {
public:
    // Auto: a law when one may be held, else the map. Leaderboard: opens it and leaves it
    // open for the caller to read. Wait: only answers what is asked.
    enum class Goal { Auto, Map, Tv, Law, PassDay, Leaderboard, BuildRoom, Wait };

    // `input` must stay the installed input source while the bot plays.
    HqBot(engine::ScriptedInput& input, float skill) : input_(&input), skill_(skill) {}
    HqBot(const HqBot&) = default;

    // The path of the object the bot taps next ("" when it waits).
    std::string nextTap() const;
    float skill() const { return skill_; }
    void setGoal(Goal goal) { goal_ = goal; }
    // The room kind of `Goal::BuildRoom`; the bot waits once the building has one.
    void setRoomKind(std::string kind) { roomKind_ = std::move(kind); }
    Goal goal() const { return goal_; }

protected:
    void update() override;

private:
    bool lawPossible() const;
    // The open message is the shortfall question whose Yes opens the store.
    static bool asksForTheStore();
    // The path that reaches an action of the sliding panel: the panel's handle while folded.
    std::string actionButton(const char* name) const;
    std::string buildRoomTap() const;
    // Where a tap on the room selects it, as the camera takes taps: on screen, no panel over
    // it, the street front open and the room the first thing the ray meets. None while the
    // view does not show it.
    static std::optional<engine::Vector2> tapPointOf(const engine::GameObject& room);
    // The view does not show the room the bot aims at: nearer with the wheel while the street
    // front closes the building, else a drag that brings the room towards the middle.
    void bringIntoView(const engine::GameObject& room);
    engine::ScriptedInput* input_;
    float skill_;
    float waited_ = 0.0f;
    // Where the camera stood last frame: a player taps the building once the view stands still.
    engine::Vector3 lastView_{};
    bool viewStill_ = false;
    bool detoured_ = false;
    Goal goal_ = Goal::Auto;
    std::string roomKind_;
};

}  // namespace vorn
