/*
 * Builds tweens for common object properties out of a getter, a setter and an end value. Most
 * functions go through Tweens::to, which reads the getter when the tween starts and blends from
 * there; the punches build their Tween directly, because they return to the start instead of
 * reaching an end value. Lambdas capture a Handle or a Guarded, not a reference, since they run in
 * later frames. Every tween made here is handed to the TweenManager, which steps it.
 */
#include "engine/tween/tweens.h"

#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/core/tween_targets.h"

namespace engine {
namespace {

// A property interface on one of the object's components, read as empty once that
// component is destroyed (the object, and so the tween, may outlive it).
template <class Interface>
class Guarded {
public:
    // The property interface itself offers no lifetime tracking here, so the cast finds the
    // Component behind it and a Handle to that tells when it is gone.
    Guarded(Interface* target) : target_(target), owner_(dynamic_cast<Component*>(target)) {}
    Interface* operator->() const { return owner_ ? target_ : &fallback(); }
    // Tells whether a component was found at creation, not whether it still exists. It is meant
    // for the check right after findTarget.
    explicit operator bool() const { return target_ != nullptr; }

private:
    // Swallows the reads and writes of a tween whose component went away.
    static Interface& fallback();
    Interface* target_;
    Handle<Component> owner_;
};

struct NoRect final : AnchoredRectTarget {
    Vector2 anchoredPosition() const override { return {}; }
    void setAnchoredPosition(Vector2) override {}
    Vector2 sizeDelta() const override { return {}; }
    void setSizeDelta(Vector2) override {}
};
struct NoColor final : ColorTarget {
    Color color() const override { return {}; }
    void setColor(Color) override {}
};
struct NoAlpha final : AlphaTarget {
    float alpha() const override { return 1.0f; }
    void setAlpha(float) override {}
};

template <>
AnchoredRectTarget& Guarded<AnchoredRectTarget>::fallback() {
    static NoRect none;
    return none;
}
template <>
ColorTarget& Guarded<ColorTarget>::fallback() {
    static NoColor none;
    return none;
}
template <>
AlphaTarget& Guarded<AlphaTarget>::fallback() {
    static NoAlpha none;
    return none;
}

// A missing component gives a warning and an empty Guarded. Callers then return a default
// TweenHandle, which holds no tween, so chained settings on it have no effect.
template <class Interface>
Guarded<Interface> findTarget(GameObject& target, const char* what) {
    Interface* found = target.getComponent<Interface>();
    if (!found) Log::warning(std::string(what) + " tween: '" + target.name() + "' has nothing to " + what);
    return Guarded<Interface>(found);
}

// Keeps one axis of a vector tween apart from the others, which stay as they are each step.
enum class Axis { X, Y, Z };

Vector3 withAxis(Vector3 v, Axis axis, float value) {
    switch (axis) {
        case Axis::X: v.x = value; break;
        case Axis::Y: v.y = value; break;
        case Axis::Z: v.z = value; break;
    }
    return v;
}

float axisOf(Vector3 v, Axis axis) { return axis == Axis::X ? v.x : axis == Axis::Y ? v.y : v.z; }

// Shared by the six single-axis moves; `world` selects world or local position for both reading
// and writing, which must agree or the tween would start from a value of the other space.
TweenHandle axisMove(GameObject& target, Axis axis, float to, float duration, bool world) {
    Handle<GameObject> handle(&target);
    return Tweens::to<float>(
        [handle, axis, world] {
            return axisOf(world ? handle->transform().position() : handle->transform().localPosition(), axis);
        },
        [handle, axis, world](float v) {
            Transform& t = handle->transform();
            if (world) {
                // Reads the position again at each step instead of keeping the one from the start,
                // so a moveX and a moveY on the same object can run side by side.
                t.setPosition(withAxis(t.position(), axis, v));
            } else {
                t.setLocalPosition(withAxis(t.localPosition(), axis, v));
            }
        },
        to, duration, &target);
}

// Punch curve: `vibrato` swings that fade to nothing; swings back past the start are scaled by `elasticity`.
float punchCurve(float t, int vibrato, float elasticity) {
    // Exactly 0 at both ends, so the property lands on its start value without a rounding
    // remainder from the sine.
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    const float wave = std::sin(2.0f * std::numbers::pi_v<float> * static_cast<float>(vibrato) * t);
    return (1.0f - t) * (wave < 0.0f ? wave * elasticity : wave);
}

}  // namespace

// Writes all three axes each step, so unlike moveX and its siblings it overrides other changes to
// the position while it runs.
TweenHandle Tweens::move(GameObject& target, Vector3 to, float duration) {
    Handle<GameObject> h(&target);
    return Tweens::to<Vector3>([h] { return h->transform().position(); },
                               [h](Vector3 v) { h->transform().setPosition(v); }, to, duration, &target);
}

TweenHandle Tweens::moveX(GameObject& target, float to, float duration) { return axisMove(target, Axis::X, to, duration, true); }
TweenHandle Tweens::moveY(GameObject& target, float to, float duration) { return axisMove(target, Axis::Y, to, duration, true); }
TweenHandle Tweens::moveZ(GameObject& target, float to, float duration) { return axisMove(target, Axis::Z, to, duration, true); }

TweenHandle Tweens::localMove(GameObject& target, Vector3 to, float duration) {
    Handle<GameObject> h(&target);
    return Tweens::to<Vector3>([h] { return h->transform().localPosition(); },
                               [h](Vector3 v) { h->transform().setLocalPosition(v); }, to, duration, &target);
}

TweenHandle Tweens::localMoveX(GameObject& target, float to, float duration) { return axisMove(target, Axis::X, to, duration, false); }
TweenHandle Tweens::localMoveY(GameObject& target, float to, float duration) { return axisMove(target, Axis::Y, to, duration, false); }
TweenHandle Tweens::localMoveZ(GameObject& target, float to, float duration) { return axisMove(target, Axis::Z, to, duration, false); }

TweenHandle Tweens::anchoredMove(GameObject& target, Vector2 to, float duration) {
    auto rect = findTarget<AnchoredRectTarget>(target, "anchored move");
    if (!rect) return {};
    return Tweens::to<Vector2>([rect] { return rect->anchoredPosition(); },
                               [rect](Vector2 v) { rect->setAnchoredPosition(v); }, to, duration, &target);
}

TweenHandle Tweens::anchoredMoveX(GameObject& target, float to, float duration) {
    auto rect = findTarget<AnchoredRectTarget>(target, "anchored move");
    if (!rect) return {};
    // The setter takes y from the rect at each step, which lets this run together with
    // anchoredMoveY.
    return Tweens::to<float>([rect] { return rect->anchoredPosition().x; },
                             [rect](float x) { rect->setAnchoredPosition({x, rect->anchoredPosition().y}); }, to,
                             duration, &target);
}

TweenHandle Tweens::anchoredMoveY(GameObject& target, float to, float duration) {
    auto rect = findTarget<AnchoredRectTarget>(target, "anchored move");
    if (!rect) return {};
    return Tweens::to<float>([rect] { return rect->anchoredPosition().y; },
                             [rect](float y) { rect->setAnchoredPosition({rect->anchoredPosition().x, y}); }, to,
                             duration, &target);
}

TweenHandle Tweens::size(GameObject& target, Vector2 to, float duration) {
    auto rect = findTarget<AnchoredRectTarget>(target, "size");
    if (!rect) return {};
    return Tweens::to<Vector2>([rect] { return rect->sizeDelta(); }, [rect](Vector2 v) { rect->setSizeDelta(v); },
                               to, duration, &target);
}

TweenHandle Tweens::scale(GameObject& target, Vector3 to, float duration) {
    Handle<GameObject> h(&target);
    return Tweens::to<Vector3>([h] { return h->transform().localScale(); },
                               [h](Vector3 v) { h->transform().setLocalScale(v); }, to, duration, &target);
}

TweenHandle Tweens::scale(GameObject& target, float to, float duration) {
    // Each axis blends from its own current scale, so an unevenly scaled object becomes uniform
    // only at the end.
    return scale(target, Vector3{to, to, to}, duration);
}

TweenHandle Tweens::rotate(GameObject& target, Vector3 toEulerDegrees, float duration, RotateMode mode) {
    Handle<GameObject> h(&target);
    if (mode == RotateMode::Shortest) {
        // Blends quaternions, which carry no count of turns: an end angle of 1800 degrees is the
        // same rotation as 0, so from 0 nothing would turn.
        return Tweens::to<Quaternion>([h] { return h->transform().rotation(); },
                                      [h](Quaternion q) { h->transform().setRotation(q); },
                                      Quaternion::euler(toEulerDegrees), duration, &target);
    }
    // Blends the three angles as plain numbers, so whole turns survive: from 0 to 1800 the halfway
    // value is 900, two and a half turns. The start is whatever eulerAngles() reports when the
    // tween begins.
    return Tweens::to<Vector3>([h] { return h->transform().eulerAngles(); },
                               [h](Vector3 e) { h->transform().setEulerAngles(e); }, toEulerDegrees, duration, &target);
}

TweenHandle Tweens::localRotate(GameObject& target, Vector3 toEulerDegrees, float duration, RotateMode mode) {
    Handle<GameObject> h(&target);
    // The same choice as in rotate, but on the rotation relative to the parent.
    if (mode == RotateMode::Shortest) {
        return Tweens::to<Quaternion>([h] { return h->transform().localRotation(); },
                                      [h](Quaternion q) { h->transform().setLocalRotation(q); },
                                      Quaternion::euler(toEulerDegrees), duration, &target);
    }
    return Tweens::to<Vector3>([h] { return h->transform().localEulerAngles(); },
                               [h](Vector3 e) { h->transform().setLocalEulerAngles(e); }, toEulerDegrees, duration,
                               &target);
}

TweenHandle Tweens::fade(GameObject& target, float toAlpha, float duration) {
    // An AlphaTarget takes precedence over a colour. Its absence is not logged, because the
    // ColorTarget below may still do the job; the warning comes only when both are missing.
    if (AlphaTarget* found = target.getComponent<AlphaTarget>()) {
        Guarded<AlphaTarget> alpha(found);
        return Tweens::to<float>([alpha] { return alpha->alpha(); }, [alpha](float a) { alpha->setAlpha(a); }, toAlpha,
                                 duration, &target);
    }
    auto tint = findTarget<ColorTarget>(target, "fade");
    if (!tint) return {};
    // Only the alpha is replaced and the rest of the colour is read again at each step, so the
    // tint may change during the fade.
    return Tweens::to<float>([tint] { return tint->color().a; },
                             [tint](float a) { tint->setColor(tint->color().withAlpha(a)); }, toAlpha, duration,
                             &target);
}

TweenHandle Tweens::color(GameObject& target, Color to, float duration) {
    auto tint = findTarget<ColorTarget>(target, "colour");
    if (!tint) return {};
    // Writes the whole colour, alpha included. If a fade runs on the same ColorTarget, the tween
    // added later has the last word on alpha in each frame.
    return Tweens::to<Color>([tint] { return tint->color(); }, [tint](Color c) { tint->setColor(c); }, to, duration,
                             &target);
}

TweenHandle Tweens::punch(GameObject& target, Vector3 amount, float duration, int vibrato, float elasticity,
                          std::function<Vector3(const Transform&)> get,
                          std::function<void(Transform&, Vector3)> set) {
    Handle<GameObject> h(&target);
    // Shared storage, because begin and apply are separate closures: what begin reads at the start
    // has to be visible to apply. A plain capture would give each its own copy.
    auto start = std::make_shared<Vector3>();
    auto begin = [h, start, get] { *start = get(h->transform()); };
    // Offsets are added to the stored start and not to the current value, so they never
    // accumulate. Other changes to the property during the punch are overwritten.
    auto apply = [h, start, set, amount, vibrato, elasticity](float eased) {
        set(h->transform(), *start + amount * punchCurve(eased, vibrato, elasticity));
    };
    TweenHandle handle = TweenManager::instance().add(std::make_shared<Tween>(&target, duration, begin, apply));
    // punchCurve already shapes the motion and expects even progress; the default ease would crowd
    // the swings toward the beginning. A caller can still chain another setEase afterwards.
    return handle.setEase(Ease::Linear);
}

TweenHandle Tweens::punchRotation(GameObject& target, Vector3 punchDegrees, float duration, int vibrato,
                                  float elasticity) {
    // Euler offsets around the start angles, applied as rotations so they do not wrap oddly.
    Handle<GameObject> h(&target);
    // Kept as a quaternion, so this cannot go through the Vector3 helper above, though the begin
    // and apply scheme is the same.
    auto start = std::make_shared<Quaternion>();
    auto begin = [h, start] { *start = h->transform().localRotation(); };
    auto apply = [h, start, punchDegrees, vibrato, elasticity](float eased) {
        // At both ends the curve is 0, the offset is a rotation by zero degrees, and the object is
        // back at its start rotation.
        h->transform().setLocalRotation(*start * Quaternion::euler(punchDegrees * punchCurve(eased, vibrato, elasticity)));
    };
    TweenHandle handle = TweenManager::instance().add(std::make_shared<Tween>(&target, duration, begin, apply));
    return handle.setEase(Ease::Linear);
}

TweenHandle Tweens::punchScale(GameObject& target, Vector3 amount, float duration, int vibrato, float elasticity) {
    // Scale and position differ only in this accessor pair; both work on local values.
    return punch(target, amount, duration, vibrato, elasticity, [](const Transform& t) { return t.localScale(); },
                 [](Transform& t, Vector3 v) { t.setLocalScale(v); });
}

TweenHandle Tweens::punchPosition(GameObject& target, Vector3 amount, float duration, int vibrato, float elasticity) {
    return punch(target, amount, duration, vibrato, elasticity, [](const Transform& t) { return t.localPosition(); },
                 [](Transform& t, Vector3 v) { t.setLocalPosition(v); });
}

TweenHandle Tweens::value(float from, float to, float duration, std::function<void(float)> setter,
                          GameObject* target) {
    // The getter returns the fixed `from`. The setter is not called with it up front: its first
    // call comes with the first counted step, so from 0 to 10 in one second with linear easing and
    // a 0.1 s frame, it first receives 1.
    return Tweens::to<float>([from] { return from; }, std::move(setter), to, duration, target);
}

TweenHandle Tweens::value(Vector3 from, Vector3 to, float duration, std::function<void(Vector3)> setter,
                          GameObject* target) {
    // With a null target the tween is tied to no object, so it runs until it ends or is stopped
    // through its handle or killAll.
    return Tweens::to<Vector3>([from] { return from; }, std::move(setter), to, duration, target);
}

}  // namespace engine
