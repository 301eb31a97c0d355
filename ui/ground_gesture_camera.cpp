/*
 * Turns one frame of touch, mouse and wheel input into movement of the camera rig. `update` sends
 * exactly two touches to `pinch` and everything else to `pointer`; both cast a screen point at the
 * ground and hand the hit to `dragTo`, with `prevHitPos` as the shared anchor. The touch positions
 * are stored after the gestures, since the next pinch frame measures against them, and `clamp`
 * comes last so that it bounds the final position.
 */
#include "ui/ground_gesture_camera.h"

#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_system.h"

namespace vorn {
namespace {

constexpr float kRayRange = 1000.0f;

}  // namespace

GroundGestureCamera::GroundGestureCamera(unsigned groundLayerMask, float tapSlack, bool pinchCancelsTap,
                                         bool groundIsTrigger)
    : mapBgrLayerMask(groundLayerMask),
      tapSlack_(tapSlack),
      pinchCancelsTap_(pinchCancelsTap),
      groundIsTrigger_(groundIsTrigger) {}

void GroundGestureCamera::setLimits(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
    limits = MyConstraints(minX, maxX, minY, maxY, minZ, maxZ);
}

bool GroundGestureCamera::groundHit(engine::Vector2 screen, engine::Vector3& hit) const {
    engine::Camera* view = cam.get();
    if (!view) return false;
    const engine::Ray ray = view->screenPointToRay(screen);
    auto found = engine::Physics::raycast(ray.origin, ray.direction, kRayRange, mapBgrLayerMask, groundIsTrigger_);
    if (!found) return false;
    hit = found->point;
    return true;
}

void GroundGestureCamera::update() {
    const auto& touches = engine::Input::touches();
    const bool overUi = touches.size() == 1 ? engine::EventSystem::isPointerOverGameObject(touches[0].fingerId)
                                            : engine::EventSystem::isPointerOverGameObject(-1);
    // The UI blocks only new gestures: a drag or pinch already running continues when it passes
    // over a button.
    if (overUi && !hasPressed && !has2Pressed) {
        refillTouches();
        return;
    }
    if (touches.size() == 2) {
        pinch();
    } else {
        pointer();
    }
    refillTouches();
    afterGestures();
    clamp();
}

void GroundGestureCamera::refillTouches() {
    touchPositions.clear();
    for (const auto& touch : engine::Input::touches()) touchPositions.push_back({touch.position.x, touch.position.y, 0});
}

void GroundGestureCamera::pinch() {
    const auto& touches = engine::Input::touches();
    for (const auto& touch : touches) {
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Cancelled) {
            // Lifting one finger ends both gestures, so the remaining finger moves nothing until a
            // new press sets an anchor.
            hasPressed = false;
            has2Pressed = false;
            return;
        }
    }
    if (pinchCancelsTap_) canSelect = false;
    const engine::Vector2 middle = (touches[0].position + touches[1].position) * 0.5f;
    engine::Vector3 hit;
    if (!groundHit(middle, hit)) return;
    // The first frame of a pinch only sets the anchor; without it the rig would jump by the
    // distance from an older one.
    if (!has2Pressed) {
        has2Pressed = true;
        prevHitPos = hit;
        return;
    }
    if (touchPositions.size() == 2) {
        const float before = engine::Vector3::distance(touchPositions[0], touchPositions[1]);
        const float now = engine::Vector2::distance(touches[0].position, touches[1].position);
        // A distance of zero is skipped, which keeps the promise to `zoomByPinch` that `now` is
        // positive.
        if (now > 0.0f) zoomByPinch(before, now);
    }
    dragTo(middle, hit);
}

void GroundGestureCamera::pointer() {
    const engine::Vector2 wheel = engine::Input::mouseScrollDelta();
    if (wheel.y != 0.0f) zoomByWheel(wheel.y * kWheelSpeed);
    const engine::Pointer press = engine::Input::primaryPointer();
    if (press.down) {
        pressed(press.position);
        engine::Vector3 hit;
        if (groundHit(press.position, hit)) {
            hasPressed = true;
            prevHitPos = hit;
            dragDistance_ = 0.0f;
            canSelect = pressMaySelect();
        }
    } else if (press.held && hasPressed) {
        engine::Vector3 hit;
        if (groundHit(press.position, hit)) {
            // Summed over the frames, so a slow drag cancels the tap as surely as a quick one.
            dragDistance_ += engine::Vector3::distance(hit, prevHitPos);
            // With a slack of 0.5, six frames of 0.1 add up to 0.6 and cancel the tap, even if the
            // finger returns to where it started.
            if (dragDistance_ > tapSlack_) canSelect = false;
            dragTo(press.position, hit);
        }
    }
    if (press.up) {
        hasPressed = false;
        const bool tapped = canSelect;
        canSelect = false;
        if (tapped) tap(press.position);
    }
}

void GroundGestureCamera::dragTo(engine::Vector2 screen, engine::Vector3 hit) {
    // If the anchor is at x = 10 and the finger is now over x = 12, the rig moves by -2 and brings
    // 10 back under the finger. The move makes `hit` stale, so the ground is cast again for the
    // next anchor.
    transform().setPosition(transform().position() + (prevHitPos - hit));
    if (groundHit(screen, hit)) prevHitPos = hit;
}

}  // namespace vorn
