#pragma once
// Making tweens. Each returns a handle whose settings chain (ease, delay, loops, real time,
// callbacks). Tweens on an object die with it; `kill(target)` stops the ones on an object.
//
//   Tweens::scale(panel, 1.0f, 0.3f).setEase(Ease::OutBack).setRealTime();
//   Tweens::anchoredMoveY(row, 30.0f, 0.3f).onComplete([] { ... });
//
// Anchored moves and sizes need a component implementing AnchoredRectTarget (the UI's rect
// transform), colours a ColorTarget, fades an AlphaTarget or else a ColorTarget. Without
// one the call logs a warning and returns an inactive handle.
#include <functional>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/vector.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_manager.h"

namespace engine {

enum class RotateMode {
    Shortest,     // the short way to the end rotation
    FullAngles,   // each Euler angle runs from its current value to the given one, 1800 spins five turns
};

class Tweens {
public:
    static TweenHandle move(GameObject& target, Vector3 to, float duration);
    static TweenHandle moveX(GameObject& target, float to, float duration);
    static TweenHandle moveY(GameObject& target, float to, float duration);
    static TweenHandle moveZ(GameObject& target, float to, float duration);
    static TweenHandle localMove(GameObject& target, Vector3 to, float duration);
    static TweenHandle localMoveX(GameObject& target, float to, float duration);
    static TweenHandle localMoveY(GameObject& target, float to, float duration);
    static TweenHandle localMoveZ(GameObject& target, float to, float duration);
    static TweenHandle anchoredMove(GameObject& target, Vector2 to, float duration);
    static TweenHandle anchoredMoveX(GameObject& target, float to, float duration);
    static TweenHandle anchoredMoveY(GameObject& target, float to, float duration);
    static TweenHandle size(GameObject& target, Vector2 to, float duration);
    static TweenHandle scale(GameObject& target, Vector3 to, float duration);
    static TweenHandle scale(GameObject& target, float to, float duration);
    static TweenHandle rotate(GameObject& target, Vector3 toEulerDegrees, float duration,
                              RotateMode mode = RotateMode::Shortest);
    static TweenHandle localRotate(GameObject& target, Vector3 toEulerDegrees, float duration,
                                   RotateMode mode = RotateMode::Shortest);
    static TweenHandle fade(GameObject& target, float toAlpha, float duration);
    static TweenHandle color(GameObject& target, Color to, float duration);

    // Swings the local rotation, scale or position by `punch` and back to where it was;
    // `vibrato` full swings, `elasticity` 0..1 for how far it swings back past the start.
    static TweenHandle punchRotation(GameObject& target, Vector3 punchDegrees, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);
    static TweenHandle punchScale(GameObject& target, Vector3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);
    static TweenHandle punchPosition(GameObject& target, Vector3 punch, float duration, int vibrato = 10,
                                     float elasticity = 1.0f);

    // A value of its own; `target`, when given, ties the tween's life to that object.
    static TweenHandle value(float from, float to, float duration, std::function<void(float)> setter,
                             GameObject* target = nullptr);
    static TweenHandle value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter,
                             GameObject* target = nullptr);
    // Any property through a getter (read at the start) and a setter.
    template <class T>
    static TweenHandle to(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                          GameObject* target = nullptr);

    static void kill(GameObject& target, bool complete = false) { TweenManager::instance().kill(&target, complete); }
    static void killAll(bool complete = false) { TweenManager::instance().killAll(complete); }

private:
    static TweenHandle punch(GameObject& target, Vector3 amount, float duration, int vibrato, float elasticity,
                             std::function<Vector3(const Transform&)> get, std::function<void(Transform&, Vector3)> set);
};

namespace tween_detail {

inline float lerp(float a, float b, float t) { return a + (b - a) * t; }
inline Vector2 lerp(Vector2 a, Vector2 b, float t) { return Vector2::lerpUnclamped(a, b, t); }
inline Vector3 lerp(Vector3 a, Vector3 b, float t) { return Vector3::lerpUnclamped(a, b, t); }
inline Color lerp(Color a, Color b, float t) { return Color::lerpUnclamped(a, b, t); }
inline Quaternion lerp(Quaternion a, Quaternion b, float t) { return Quaternion::slerp(a, b, t); }

}  // namespace tween_detail

template <class T>
TweenHandle Tweens::to(std::function<T()> getter, std::function<void(T)> setter, T end, float duration,
                       GameObject* target) {
    auto from = std::make_shared<T>();
    auto begin = [from, getter] { *from = getter(); };
    auto apply = [from, setter, end](float eased) { setter(tween_detail::lerp(*from, end, eased)); };
    return TweenManager::instance().add(std::make_shared<Tween>(target, duration, begin, apply));
}

}  // namespace engine
