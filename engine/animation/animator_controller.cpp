/*
 * Builds an animator controller from JSON text, on top of another controller where the text names
 * a "base", and samples a state's key poses. parse() and load() lead into parseAt() and loadAt(),
 * which call each other down the chain of bases. Problems are thrown as a ParseError or a JSON
 * exception and caught in those two entrances, so callers get a complete controller or null.
 * Parameters are read before states and states before transitions, because transitions are checked
 * against both.
 */
#include "engine/animation/animator_controller.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

constexpr std::string_view kPrefix = "Animators/";
// Bases of bases are allowed, but not without end.
constexpr int kMaxBaseDepth = 8;

struct ParseError {
    std::string reason;
};

// A missing key gives the fallback, but a value of another type is an error, so a mistyped entry
// is not quietly read as the default.
float number(const Json& node, const char* key, float fallback) {
    const auto it = node.find(key);
    if (it == node.end()) return fallback;
    if (!it->is_number()) throw ParseError{std::string("\"") + key + "\" is not a number"};
    return it->get<float>();
}

// Fields the JSON leaves out become 0, not the base's values, so an override has to write each
// pose in full.
Pose readPose(const Json& node) {
    Pose p;
    p.bodyLean = number(node, "bodyLean", 0);
    p.bodyTurn = number(node, "bodyTurn", 0);
    p.crouch = number(node, "crouch", 0);
    p.headPitch = number(node, "headPitch", 0);
    p.headYaw = number(node, "headYaw", 0);
    p.leftArmRaise = number(node, "leftArmRaise", 0);
    p.leftArmForward = number(node, "leftArmForward", 0);
    p.rightArmRaise = number(node, "rightArmRaise", 0);
    p.rightArmForward = number(node, "rightArmForward", 0);
    p.leftLegForward = number(node, "leftLegForward", 0);
    p.rightLegForward = number(node, "rightLegForward", 0);
    return p;
}

void readStateFields(const Json& node, AnimatorState& state) {
    if (!node.is_object()) throw ParseError{"state \"" + state.name + "\" is not an object"};
    // The state's present value is the fallback, so the same code fills a new state and edits one
    // from a base: an override that gives only "loop" keeps the base's length.
    state.length = number(node, "length", state.length);
    // Animator divides by the length, so 0 must not get through.
    if (!(state.length > 0.0f)) throw ParseError{"state \"" + state.name + "\" needs a length above 0"};
    if (node.contains("loop")) state.loop = node["loop"].is_boolean() && node["loop"].get<bool>();
    if (const auto root = node.find("rootMotion"); root != node.end()) {
        if (!root->is_array() || root->size() != 3 || !(*root)[0].is_number() || !(*root)[1].is_number() ||
            !(*root)[2].is_number()) {
            throw ParseError{"\"rootMotion\" of \"" + state.name + "\" is not three numbers"};
        }
        state.rootVelocity = {(*root)[0].get<float>(), (*root)[1].get<float>(), (*root)[2].get<float>()};
    }
    if (const auto events = node.find("events"); events != node.end()) {
        // A given list replaces the old one as a whole; the base's events are not merged in.
        state.events.clear();
        for (const auto& e : *events) {
            AnimationEventSpec spec;
            spec.time = number(e, "time", 0);
            spec.name = e.value("name", "");
            if (spec.name.empty()) throw ParseError{"an event of \"" + state.name + "\" has no name"};
            spec.stringParameter = e.value("string", "");
            spec.floatParameter = number(e, "float", 0);
            spec.intParameter = static_cast<int>(number(e, "int", 0));
            state.events.push_back(std::move(spec));
        }
        // Stable, so events at the same time keep their file order and fire in it.
        std::stable_sort(state.events.begin(), state.events.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    }
    if (const auto keys = node.find("keys"); keys != node.end()) {
        state.keys.clear();
        for (const auto& k : *keys) state.keys.push_back({number(k, "t", 0), readPose(k)});
        // poseAt() does a binary search over the keys and needs them sorted by time.
        std::stable_sort(state.keys.begin(), state.keys.end(),
                         [](const auto& a, const auto& b) { return a.time < b.time; });
    } else if (const auto pose = node.find("pose"); pose != node.end()) {
        // A single key holds for the whole state. "pose" is read only when there is no "keys".
        state.keys = {{0.0f, readPose(*pose)}};
    }
}

ParameterType parameterType(const std::string& text) {
    if (text == "bool") return ParameterType::Bool;
    if (text == "int") return ParameterType::Int;
    if (text == "float") return ParameterType::Float;
    if (text == "trigger") return ParameterType::Trigger;
    throw ParseError{"unknown parameter type \"" + text + "\""};
}

// The first operator found in the order below wins. With none, the default If stays, so {"param":
// "x"} alone holds when x is not 0 or, for a trigger, when it is set.
TransitionCondition readCondition(const Json& node) {
    TransitionCondition c;
    c.parameter = node.value("param", "");
    if (c.parameter.empty()) throw ParseError{"a condition has no \"param\""};
    if (node.contains("is")) {
        c.op = node["is"].is_boolean() && node["is"].get<bool>() ? ConditionOp::If : ConditionOp::IfNot;
    } else if (node.contains("equals")) {
        c.op = ConditionOp::Equals;
        c.threshold = number(node, "equals", 0);
    } else if (node.contains("notEqual")) {
        c.op = ConditionOp::NotEqual;
        c.threshold = number(node, "notEqual", 0);
    } else if (node.contains("greater")) {
        c.op = ConditionOp::Greater;
        c.threshold = number(node, "greater", 0);
    } else if (node.contains("less")) {
        c.op = ConditionOp::Less;
        c.threshold = number(node, "less", 0);
    }
    return c;
}

std::shared_ptr<AnimatorController> parseAt(std::string_view json, int depth);

std::shared_ptr<AnimatorController> loadAt(std::string_view path, int depth) {
    // The entrances start at depth 0 and each base adds 1, so eight bases in a chain load and a
    // ninth throws. This also ends a chain that leads back to itself.
    if (depth > kMaxBaseDepth) throw ParseError{"too many bases below " + std::string(path)};
    if (path.substr(0, kPrefix.size()) != kPrefix) throw ParseError{"not an animator path: " + std::string(path)};
    auto text = Resources::loadText(path);
    // The second try swaps the prefix for the lower-case folder: "Animators/X" becomes
    // "animators/X".
    if (!text) text = Resources::loadText("animators/" + std::string(path.substr(kPrefix.size())));
    if (!text) throw ParseError{"animator not found: " + std::string(path)};
    return parseAt(*text, depth);
}

std::shared_ptr<AnimatorController> parseAt(std::string_view json, int depth) {
    // The last argument turns parse exceptions off; malformed text comes back as a discarded value
    // instead.
    const Json doc = Json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) throw ParseError{"not a JSON object"};
    std::shared_ptr<AnimatorController> controller;
    const bool isOverride = doc.contains("base");
    if (isOverride) {
        if (!doc["base"].is_string()) throw ParseError{"\"base\" is not a path"};
        // The base is parsed afresh on each load, so the override can edit the returned object in
        // place without changing a controller already in use.
        controller = loadAt(doc["base"].get<std::string>(), depth + 1);
    } else {
        controller = std::make_shared<AnimatorController>();
    }
    controller->name = doc.value("name", controller->name);

    // An override keeps the base's parameters, transitions and default state; its own entries for
    // these are not read.
    if (const auto params = doc.find("parameters"); params != doc.end() && !isOverride) {
        for (const auto& [name, value] : params->items()) {
            AnimatorParameter p;
            p.name = name;
            // Short form: "speed": "float" starts at 0. The long form is an object with "type" and
            // a numeric "default", for a bool as well.
            if (value.is_string()) {
                p.type = parameterType(value.get<std::string>());
            } else {
                p.type = parameterType(value.value("type", ""));
                p.defaultValue = number(value, "default", 0);
            }
            controller->parameters.push_back(std::move(p));
        }
    }
    if (const auto states = doc.find("states"); states != doc.end()) {
        if (!states->is_object()) throw ParseError{"\"states\" is not an object"};
        for (const auto& [name, value] : states->items()) {
            auto existing = std::find_if(controller->states.begin(), controller->states.end(),
                                         [&](const AnimatorState& s) { return s.name == name; });
            if (existing == controller->states.end()) {
                // An override can only change states the base has, so a misspelled name is an
                // error and not a new state that nothing leads to.
                if (isOverride) throw ParseError{"the base has no state \"" + name + "\" to override"};
                AnimatorState state;
                state.name = name;
                readStateFields(value, state);
                controller->states.push_back(std::move(state));
            } else {
                readStateFields(value, *existing);
            }
        }
    }
    if (!isOverride) {
        if (const auto transitions = doc.find("transitions"); transitions != doc.end()) {
            for (const auto& t : *transitions) {
                AnimatorTransition tr;
                tr.from = t.value("from", "any");
                // A missing "from" also means any state, which is stored as the empty name that
                // Animator tests for.
                if (tr.from == "any") tr.from.clear();
                tr.to = t.value("to", "");
                // Animator enters the target without a null check, so every target must exist by
                // now.
                if (!controller->findState(tr.to)) throw ParseError{"a transition goes to no state: \"" + tr.to + "\""};
                if (!tr.from.empty() && !controller->findState(tr.from)) {
                    throw ParseError{"a transition comes from no state: \"" + tr.from + "\""};
                }
                if (const auto when = t.find("when"); when != t.end()) {
                    for (const auto& c : *when) tr.conditions.push_back(readCondition(c));
                }
                for (const auto& c : tr.conditions) {
                    if (!controller->findParameter(c.parameter)) {
                        throw ParseError{"a condition reads no parameter: \"" + c.parameter + "\""};
                    }
                }
                // Left unset when absent, because an exit time makes the transition wait and also
                // lets it fire without conditions.
                if (t.contains("exitTime")) tr.exitTime = number(t, "exitTime", 1);
                tr.duration = std::max(0.0f, number(t, "duration", tr.duration));
                tr.canTransitionToSelf = t.value("canTransitionToSelf", true);
                controller->transitions.push_back(std::move(tr));
            }
        }
        // The ordered JSON type keeps file order, so the fallback is the first state in the file.
        // Without states the lookup below fails, so a controller that is not an override needs at
        // least one.
        controller->defaultState = doc.value("defaultState", controller->states.empty() ? "" : controller->states.front().name);
        if (!controller->findState(controller->defaultState)) throw ParseError{"the default state does not exist"};
    }
    return controller;
}

}  // namespace

Pose AnimatorState::poseAt(float time) const {
    if (keys.empty()) return {};
    if (keys.size() == 1 || time <= keys.front().time) return keys.front().pose;
    if (time >= keys.back().time) {
        // A looping state blends its last key back into its first over the rest of the play.
        if (!loop || keys.back().time >= length) return keys.back().pose;
        // For length 2 with the last key at 1.5, time 1.75 gives 0.25 / 0.5 = 0.5, halfway back to
        // the first pose. The check above keeps the divisor above 0.
        const float t = (time - keys.back().time) / (length - keys.back().time);
        return Pose::lerp(keys.back().pose, keys.front().pose, t);
    }
    // Finds the first key later than `time`. The returns above leave only times after the first
    // key and before the last, so `next` is neither the first key nor the end, and `next - 1` is
    // valid. With keys at 0 and 0.5, time 0.2 blends at 0.4.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const PoseKey& k) { return t < k.time; });
    auto prev = next - 1;
    const float span = next->time - prev->time;
    return Pose::lerp(prev->pose, next->pose, span > 0.0f ? (time - prev->time) / span : 1.0f);
}

// The result points into `states`, so it holds only while the controller lives and that list is
// unchanged.
const AnimatorState* AnimatorController::findState(std::string_view stateName) const {
    for (const auto& s : states) {
        if (s.name == stateName) return &s;
    }
    return nullptr;
}

const AnimatorParameter* AnimatorController::findParameter(std::string_view parameterName) const {
    for (const auto& p : parameters) {
        if (p.name == parameterName) return &p;
    }
    return nullptr;
}

std::shared_ptr<const AnimatorController> AnimatorController::parse(std::string_view json, std::string* error) {
    try {
        return parseAt(json, 0);
    } catch (const ParseError& e) {
        // `error` is written only on failure, so a caller tells success by the returned pointer.
        if (error) *error = e.reason;
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
    }
    return nullptr;
}

// Unlike parse(), failures go to the log with the path that was asked for, even when the fault
// lies in one of its bases.
std::shared_ptr<const AnimatorController> AnimatorController::load(std::string_view resourcePath) {
    try {
        return loadAt(resourcePath, 0);
    } catch (const ParseError& e) {
        Log::error("animator " + std::string(resourcePath) + ": " + e.reason);
    } catch (const nlohmann::json::exception& e) {
        Log::error("animator " + std::string(resourcePath) + ": " + e.what());
    }
    return nullptr;
}

}  // namespace engine
