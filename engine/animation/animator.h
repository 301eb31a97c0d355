#pragma once
// Plays an animator controller on its object: keeps the parameter values, moves between
// states by the controller's transitions, and fires the states' animation events at their
// times to every AnimationEventReceiver on the same object. Runs on scaled time, so it
// stands still while the time scale is 0. `pose()` is what the state looks like now.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/animation/animator_controller.h"
#include "engine/animation/pose.h"
#include "engine/core/component.h"

namespace engine {

struct AnimationEvent {
    std::string name;
    std::string state;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

class AnimationEventReceiver {
public:
    virtual ~AnimationEventReceiver() = default;
    virtual void onAnimationEvent(const AnimationEvent& event) = 0;
};

class Animator : public Component {
public:
    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller) { setController(std::move(controller)); }
    Animator(const Animator& other);

    // Starts the controller from its default state with its default parameter values.
    void setController(std::shared_ptr<const AnimatorController> controller);
    // Loads "Animators/..." and sets it; false (the current controller kept) when it is missing.
    bool setController(std::string_view resourcePath);
    const AnimatorController* controller() const { return controller_.get(); }

    void setBool(std::string_view name, bool value);
    bool getBool(std::string_view name) const;
    void setInteger(std::string_view name, int value);
    int getInteger(std::string_view name) const;
    void setFloat(std::string_view name, float value);
    float getFloat(std::string_view name) const;
    // Stays set until a transition uses it or it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);

    // Jumps to the state now, without a cross-fade; false for an unknown state.
    bool play(std::string_view stateName);
    const std::string& currentState() const;
    bool isInState(std::string_view stateName) const { return currentState() == stateName; }
    float stateTime() const { return stateTime_; }
    // Plays of the current state so far (1 = one full play).
    float normalizedTime() const;

    float speed() const { return speed_; }
    void setSpeed(float speed) { speed_ = speed; }
    // With root motion on, states that travel move the animator's object along its own axes.
    bool applyRootMotion() const { return applyRootMotion_; }
    void setApplyRootMotion(bool apply) { applyRootMotion_ = apply; }

    Pose pose() const;
    // Advances by `seconds` now (the frame calls it with the scaled frame time).
    void advance(float seconds);

protected:
    void update() override;

private:
    void enter(const AnimatorState* state, float fade);
    const AnimatorTransition* pickTransition() const;
    bool conditionHolds(const TransitionCondition& condition) const;
    void collectEvents(float from, float to, std::vector<AnimationEvent>& out) const;
    void dispatch(const std::vector<AnimationEvent>& events);

    std::shared_ptr<const AnimatorController> controller_;
    std::unordered_map<std::string, float> values_;
    std::unordered_set<std::string> triggers_;
    const AnimatorState* state_ = nullptr;
    float stateTime_ = 0.0f;
    const AnimatorState* previous_ = nullptr;
    float previousTime_ = 0.0f;
    float fadeTime_ = 0.0f;
    float fadeDuration_ = 0.0f;
    bool enteredFresh_ = false;
    float speed_ = 1.0f;
    bool applyRootMotion_ = false;
};

}  // namespace engine
