/*
 * Keeps the current state of a shared controller and, for cross-fades, the state before it, and
 * moves both forward in advance(). Values set by callers wait in a map of floats and a set of
 * triggers until advance() tests the transitions against them. Each advance() first runs the time
 * and gathers the events it passed, then takes at most one transition, and calls the receivers
 * last. pose() only reads what advance() left.
 */
#include "engine/animation/animator.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {

namespace {
const std::string kNoState;
}

// A copy shares the controller but starts it over: parameter values, set triggers and the time
// reached are not carried over.
Animator::Animator(const Animator& other)
    : Component(other), speed_(other.speed_), applyRootMotion_(other.applyRootMotion_) {
    setController(other.controller_);
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    values_.clear();
    triggers_.clear();
    // Both pointed into the old controller's states, so they are dropped before the new one is
    // entered. With no current state, enter() also starts without a fade.
    state_ = nullptr;
    previous_ = nullptr;
    if (!controller_) return;
    for (const auto& p : controller_->parameters) {
        if (p.type != ParameterType::Trigger) values_[p.name] = p.defaultValue;
    }
    enter(controller_->findState(controller_->defaultState), 0.0f);
}

bool Animator::setController(std::string_view resourcePath) {
    auto controller = AnimatorController::load(resourcePath);
    if (!controller) return false;
    setController(std::move(controller));
    return true;
}

// Bools, integers and floats share one map of floats, so a value set as one type can be read as
// another. A name without a value reads as false or 0.
void Animator::setBool(std::string_view name, bool value) { values_[std::string(name)] = value ? 1.0f : 0.0f; }
bool Animator::getBool(std::string_view name) const {
    auto it = values_.find(std::string(name));
    return it != values_.end() && it->second != 0.0f;
}
void Animator::setInteger(std::string_view name, int value) { values_[std::string(name)] = static_cast<float>(value); }
int Animator::getInteger(std::string_view name) const {
    auto it = values_.find(std::string(name));
    return it == values_.end() ? 0 : static_cast<int>(std::lround(it->second));
}
void Animator::setFloat(std::string_view name, float value) { values_[std::string(name)] = value; }
float Animator::getFloat(std::string_view name) const {
    auto it = values_.find(std::string(name));
    return it == values_.end() ? 0.0f : it->second;
}
void Animator::setTrigger(std::string_view name) { triggers_.insert(std::string(name)); }
void Animator::resetTrigger(std::string_view name) { triggers_.erase(std::string(name)); }

bool Animator::play(std::string_view stateName) {
    if (!controller_) return false;
    const AnimatorState* state = controller_->findState(stateName);
    if (!state) {
        Log::warning("animator has no state " + std::string(stateName));
        return false;
    }
    enter(state, 0.0f);
    return true;
}

const std::string& Animator::currentState() const { return state_ ? state_->name : kNoState; }

float Animator::normalizedTime() const { return state_ ? stateTime_ / state_->length : 0.0f; }

Pose Animator::pose() const {
    if (!state_) return {};
    // A looping state's time runs on past its length and is folded into one play here: 5 s at
    // length 2 reads the pose at 1 s.
    const auto local = [](const AnimatorState& s, float t) { return s.poseAt(s.loop ? std::fmod(t, s.length) : t); };
    const Pose now = local(*state_, stateTime_);
    if (!previous_ || fadeDuration_ <= 0.0f || fadeTime_ >= fadeDuration_) return now;
    // With 0.05 s of a 0.2 s fade gone, the pose is a quarter of the way from the previous state,
    // which plays on meanwhile, to the new one.
    return Pose::lerp(local(*previous_, previousTime_), now, fadeTime_ / fadeDuration_);
}

void Animator::enter(const AnimatorState* state, float fade) {
    // One earlier state is kept, so a transition taken in the middle of a fade drops the older
    // state and fades from the current one.
    previous_ = state_;
    previousTime_ = stateTime_;
    state_ = state;
    stateTime_ = 0.0f;
    fadeTime_ = 0.0f;
    fadeDuration_ = previous_ ? fade : 0.0f;
    enteredFresh_ = true;
}

bool Animator::conditionHolds(const TransitionCondition& c) const {
    const AnimatorParameter* p = controller_->findParameter(c.parameter);
    // A trigger holds while it is set, whatever operator the condition has.
    if (p && p->type == ParameterType::Trigger) return triggers_.count(c.parameter) > 0;
    const float v = getFloat(c.parameter);
    switch (c.op) {
        case ConditionOp::If: return v != 0.0f;
        case ConditionOp::IfNot: return v == 0.0f;
        case ConditionOp::Greater: return v > c.threshold;
        case ConditionOp::Less: return v < c.threshold;
        case ConditionOp::Equals: return v == c.threshold;
        case ConditionOp::NotEqual: return v != c.threshold;
    }
    return false;
}

const AnimatorTransition* Animator::pickTransition() const {
    // Transitions from any state come first, then the current state's own, in file order.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& t : controller_->transitions) {
            const bool fromAny = t.from.empty();
            if (pass == 0 ? !fromAny : (fromAny || t.from != state_->name)) continue;
            if (fromAny && !t.canTransitionToSelf && t.to == state_->name) continue;
            if (t.exitTime && normalizedTime() < *t.exitTime) continue;
            // With neither an exit time nor a condition there is nothing to wait for, so such a
            // transition is never taken.
            if (!t.exitTime && t.conditions.empty()) continue;
            bool holds = true;
            for (const auto& c : t.conditions) holds = holds && conditionHolds(c);
            if (holds) return &t;
        }
    }
    return nullptr;
}

void Animator::collectEvents(float from, float to, std::vector<AnimationEvent>& out) const {
    // Events in (from, to], counted through every play a looping state wrapped over.
    const float length = state_->length;
    // `base` is the start time of each play. For length 2, from 1.5 and to 4.5 it runs 0, 2, 4, so
    // an event at 0.5 fires at 2.5 and 4.5, while 0.5 itself is already past.
    for (float base = std::floor(std::max(from, 0.0f) / length) * length; base <= to; base += length) {
        for (const auto& e : state_->events) {
            const float at = base + e.time;
            // The open start of the range would lose an event at time 0 on entry, so a freshly
            // entered state lets it through.
            const bool reached = enteredFresh_ && from == 0.0f && at == 0.0f ? true : (at > from && at <= to);
            if (reached) out.push_back({e.name, state_->name, e.stringParameter, e.floatParameter, e.intParameter});
        }
        if (!state_->loop) break;
    }
}

void Animator::advance(float seconds) {
    if (!controller_ || !state_) return;
    std::vector<AnimationEvent> events;
    if (enteredFresh_) {
        collectEvents(0.0f, 0.0f, events);
        enteredFresh_ = false;
    }
    // A negative speed or step counts as 0; states do not play backwards.
    const float dt = std::max(0.0f, seconds * speed_);
    const float before = stateTime_;
    float after = before + dt;
    if (!state_->loop) after = std::min(after, state_->length);
    if (after > before) collectEvents(before, after, events);
    if (applyRootMotion_ && after > before && state_->rootVelocity != Vector3{}) {
        transform().translate(state_->rootVelocity * (after - before));
    }
    stateTime_ = after;
    previousTime_ += dt;
    fadeTime_ += dt;

    // Only the triggers of the transition taken are used up; others stay set for a later
    // advance().
    if (const AnimatorTransition* t = pickTransition()) {
        for (const auto& c : t->conditions) {
            const AnimatorParameter* p = controller_->findParameter(c.parameter);
            if (p && p->type == ParameterType::Trigger) triggers_.erase(c.parameter);
        }
        enter(controller_->findState(t->to), t->duration);
        collectEvents(0.0f, 0.0f, events);
        // The new state's events at time 0 were gathered just above, so the flag is cleared to
        // keep the next call from firing them again.
        enteredFresh_ = false;
    }
    // Receivers run after all state is settled and get events that hold their own copies of the
    // strings, so a handler may call play() or set parameters.
    dispatch(events);
}

void Animator::dispatch(const std::vector<AnimationEvent>& events) {
    if (events.empty()) return;
    std::vector<Handle<Component>> receivers;
    for (int i = 0; i < gameObject().componentCount(); ++i) {
        Component* c = gameObject().componentAt(i);
        if (dynamic_cast<AnimationEventReceiver*>(c)) receivers.emplace_back(c);
    }
    for (const auto& event : events) {
        for (const auto& handle : receivers) {
            Component* c = handle.get();
            // Checked anew for each event, since an earlier handler may have disabled or removed
            // this receiver.
            if (!c || !c->isActiveAndEnabled()) continue;
            dynamic_cast<AnimationEventReceiver*>(c)->onAnimationEvent(event);
        }
    }
}

void Animator::update() { advance(Time::deltaTime()); }

}  // namespace engine
