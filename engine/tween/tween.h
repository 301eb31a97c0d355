#pragma once
// One running animation of a value, and the handle game code keeps to configure or stop it.
// A tween starts counting on the frame after it was made (after its delay, if any): then it
// reads its start value, calls onStart, and on every later step applies the eased value and
// calls onStep; at the end onComplete. A tween on an object dies with that object, silently.
#include <functional>
#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/tween/easing.h"

namespace engine {

enum class LoopType { Restart, Yoyo };

class Tween {
public:
    // Reads the start value; runs when the tween starts.
    using Begin = std::function<void()>;
    // Applies the value at eased progress (0 = start value, 1 = end value).
    using Apply = std::function<void(float eased)>;

    Tween(GameObject* target, float duration, Begin begin, Apply apply);

    // False once finished, killed, or its object is gone.
    bool isActive() const { return !finished_ && !(hasTarget_ && !target_); }
    bool hasStarted() const { return started_; }
    GameObject* target() const { return target_.get(); }
    bool targets(const GameObject* object) const { return hasTarget_ && target_.get() == object; }

    // Advances by the frame's scaled or real time, as the tween is set up.
    void step(float scaledDelta, float realDelta);
    // Stops it now; `complete` first jumps to the end value and calls onComplete.
    void kill(bool complete);

private:
    friend class TweenHandle;
    void applyAt(double elapsed);
    void finish();

    Handle<GameObject> target_;
    bool hasTarget_;
    float duration_;
    float delay_ = 0.0f;
    Ease ease_ = kDefaultEase;
    int loops_ = 1;  // -1: without end
    LoopType loopType_ = LoopType::Restart;
    bool realTime_ = false;
    long long createdFrame_;
    Begin begin_;
    Apply apply_;
    std::function<void()> onStart_;
    std::function<void()> onStep_;
    std::function<void()> onComplete_;

    double waited_ = 0.0;
    double elapsed_ = 0.0;
    bool started_ = false;
    bool finished_ = false;
};

// Settings chain on the handle: `Tweens::scale(panel, 1, 0.3f).setEase(Ease::OutBack).setRealTime()`.
// A handle to a tween that finished or was killed is harmless: settings are ignored.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::weak_ptr<Tween> tween) : tween_(std::move(tween)) {}

    TweenHandle& setEase(Ease ease);
    TweenHandle& setDelay(float seconds);
    // `loops` plays in all (-1 without end); Yoyo plays every second loop backwards.
    TweenHandle& setLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real time, unaffected by the time scale.
    TweenHandle& setRealTime(bool realTime = true);
    TweenHandle& onStart(std::function<void()> callback);
    TweenHandle& onStep(std::function<void()> callback);
    TweenHandle& onComplete(std::function<void()> callback);

    bool isActive() const;
    void kill(bool complete = false) const;
    // `co_await tween.completion()` resumes once the tween completed or was killed.
    WaitUntil completion() const;

private:
    std::weak_ptr<Tween> tween_;
};

}  // namespace engine
