/*
 * Advances one tween through waiting, starting, running and finished, and forwards handle settings
 * to it. Each step spends the frame time on the delay first, then on elapsed_, which applyAt turns
 * into a loop number and a progress for the setter. finished_ is the one-way end state: callbacks
 * may kill the tween from inside a step, so it is checked again after user code has run.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace engine {
namespace {

constexpr double kEndTolerance = 1e-6;

}  // namespace

Tween::Tween(GameObject* target, float duration, Begin begin, Apply apply)
    : target_(target),
      hasTarget_(target != nullptr),
      duration_(std::max(0.0f, duration)),
      createdFrame_(Time::frameCount()),
      begin_(std::move(begin)),
      apply_(std::move(apply)) {}

void Tween::step(float scaledDelta, float realDelta) {
    if (finished_) return;
    if (hasTarget_ && !target_) {
        finished_ = true;
        return;
    }
    if (Time::frameCount() <= createdFrame_) return;
    double delta = realTime_ ? realDelta : scaledDelta;
    if (waited_ < delay_) {
        waited_ += delta;
        if (waited_ < delay_) return;
        // Time beyond the delay goes into the animation: with a delay of 0.5, 0.4 waited and a
        // delta of 0.2, the tween starts 0.1 in.
        delta = waited_ - delay_;
    }
    if (!started_) {
        started_ = true;
        if (begin_) begin_();
        if (onStart_) onStart_();
        if (finished_) return;  // killed from onStart
    }
    elapsed_ += delta;
    const bool endless = loops_ < 0;
    const double total = static_cast<double>(duration_) * loops_;
    // Frame times summed over many frames fall a hair short of the exact end.
    if (!endless && (duration_ <= 0.0f || elapsed_ + kEndTolerance >= total)) {
        // Applies the exact total, not the overshot elapsed_, so the last value does not depend on
        // frame length.
        applyAt(total);
        if (finished_) return;
        if (onStep_) onStep_();
        finish();
        return;
    }
    applyAt(elapsed_);
    if (!finished_ && onStep_) onStep_();
}

void Tween::applyAt(double elapsed) {
    if (!apply_) return;
    if (duration_ <= 0.0f) {
        apply_(evaluate(ease_, 1.0f));
        return;
    }
    const double loops = elapsed / duration_;
    // With a duration of 2 and two Yoyo loops, an elapsed time of 4 gives loop 2 and t = 0, which
    // becomes loop 1 and t = 1 below; that loop runs backwards, so the tween ends on eased
    // progress 0.
    int loop = static_cast<int>(std::floor(loops + kEndTolerance));
    float t = static_cast<float>(std::clamp(loops - loop, 0.0, 1.0));
    // The very end of a loop belongs to that loop, not to the next one's start.
    if (loop > 0 && loops - loop < kEndTolerance) {
        --loop;
        t = 1.0f;
    }
    const bool backwards = loopType_ == LoopType::Yoyo && loop % 2 == 1;
    apply_(evaluate(ease_, backwards ? 1.0f - t : t));
}

void Tween::finish() {
    if (finished_) return;
    // Set before the callback runs, so a kill from inside onComplete does nothing.
    finished_ = true;
    if (onComplete_) {
        const auto callback = std::move(onComplete_);
        callback();
    }
}

void Tween::kill(bool complete) {
    if (finished_) return;
    // With its object gone, even a completing kill must not call the setter or onComplete.
    if (!complete || (hasTarget_ && !target_)) {
        finished_ = true;
        return;
    }
    // The setter blends from the start value, so a tween killed before its start still has to read
    // it. onStart is not called on this path.
    if (!started_) {
        started_ = true;
        if (begin_) begin_();
    }
    // An endless tween has no end value to jump to; it keeps its current one and still calls
    // onComplete.
    if (loops_ >= 0) applyAt(static_cast<double>(duration_) * loops_);
    finish();
}

TweenHandle& TweenHandle::setEase(Ease ease) {
    if (auto t = tween_.lock()) t->ease_ = ease;
    return *this;
}

TweenHandle& TweenHandle::setDelay(float seconds) {
    if (auto t = tween_.lock()) t->delay_ = std::max(0.0f, seconds);
    return *this;
}

TweenHandle& TweenHandle::setLoops(int loops, LoopType type) {
    if (auto t = tween_.lock()) {
        t->loops_ = loops == 0 ? 1 : (loops < 0 ? -1 : loops);
        t->loopType_ = type;
    }
    return *this;
}

TweenHandle& TweenHandle::setRealTime(bool realTime) {
    if (auto t = tween_.lock()) t->realTime_ = realTime;
    return *this;
}

TweenHandle& TweenHandle::onStart(std::function<void()> callback) {
    if (auto t = tween_.lock()) t->onStart_ = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::onStep(std::function<void()> callback) {
    if (auto t = tween_.lock()) t->onStep_ = std::move(callback);
    return *this;
}

TweenHandle& TweenHandle::onComplete(std::function<void()> callback) {
    if (auto t = tween_.lock()) t->onComplete_ = std::move(callback);
    return *this;
}

bool TweenHandle::isActive() const {
    const auto t = tween_.lock();
    return t && t->isActive();
}

void TweenHandle::kill(bool complete) const {
    if (auto t = tween_.lock()) t->kill(complete);
}

WaitUntil TweenHandle::completion() const {
    // Captures the weak pointer, so a waiting routine does not keep the tween alive, and an
    // expired tween counts as ended.
    auto ended = [tween = tween_] {
        const auto t = tween.lock();
        return !t || !t->isActive();
    };
    return WaitUntil{ended};
}

}  // namespace engine
