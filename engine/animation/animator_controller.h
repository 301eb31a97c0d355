#pragma once
// The data of an animator: typed parameters, named states with their lengths, key poses and
// events at set times, and the transitions between states. Controllers are JSON resources
// under "Animators/" (files of content/animators). An override controller names a "base"
// controller and replaces parts of its states (length, loop, events, keys) by state name.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/pose.h"
#include "engine/core/vector.h"

namespace engine {

enum class ParameterType { Bool, Int, Float, Trigger };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0.0f;
};

struct AnimationEventSpec {
    float time = 0.0f;  // seconds into the state
    std::string name;
    std::string stringParameter;
    float floatParameter = 0.0f;
    int intParameter = 0;
};

struct PoseKey {
    float time = 0.0f;
    Pose pose;
};

struct AnimatorState {
    std::string name;
    float length = 1.0f;  // seconds of one play
    bool loop = false;
    std::vector<AnimationEventSpec> events;  // in time order
    std::vector<PoseKey> keys;               // in time order
    // How far the character travels per second in this state, in its own axes (root motion).
    Vector3 rootVelocity{};

    Pose poseAt(float time) const;
};

enum class ConditionOp { If, IfNot, Greater, Less, Equals, NotEqual };

struct TransitionCondition {
    std::string parameter;
    ConditionOp op = ConditionOp::If;
    float threshold = 0.0f;
};

struct AnimatorTransition {
    std::string from;  // empty: from any state
    std::string to;
    std::vector<TransitionCondition> conditions;
    std::optional<float> exitTime;  // in plays of the state (1 = at its end)
    float duration = 0.1f;          // seconds of cross-fade
    bool canTransitionToSelf = true;
};

class AnimatorController {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;

    const AnimatorState* findState(std::string_view stateName) const;
    const AnimatorParameter* findParameter(std::string_view parameterName) const;

    // Null, with the reason in `error`. An override's base is loaded by resource path.
    static std::shared_ptr<const AnimatorController> parse(std::string_view json, std::string* error = nullptr);
    // "Animators/ViceLeaderFightAnim": a registered text of that path, else the file
    // "animators/<name>" of the resource folders. Null with an error line when missing.
    static std::shared_ptr<const AnimatorController> load(std::string_view resourcePath);
};

}  // namespace engine
