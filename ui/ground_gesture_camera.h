#pragma once
// Drag, pinch and wheel over a ground plane for a camera rig: the component sits on the rig,
// the camera is the rig's child. Drags and pinches move the rig so that the ground point under
// the finger stays under it; a press whose drag, summed over its frames, barely moved may still
// become a tap. How the camera zooms, whether a press may become a tap, what a tap does and how
// the rig is bounded are each screen's own.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"
#include "engine/render/camera.h"
#include "ui/my_constraints.h"

namespace vorn {

class GroundGestureCamera : public engine::Component {
public:
    // Units one wheel notch brings the camera nearer.
    static constexpr float kWheelSpeed = 2.5f;

    engine::Handle<engine::Camera> cam;
    MyConstraints limits;
    // The ground plane's layer, which drags and pinches hit.
    unsigned mapBgrLayerMask = 0;
    engine::Vector3 prevHitPos{};
    bool hasPressed = false;
    bool has2Pressed = false;
    bool canSelect = false;
    std::vector<engine::Vector3> touchPositions;

    void setLimits(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);

protected:
    // A press that moved further than `tapSlack` is a drag, not a tap; `pinchCancelsTap` makes
    // a pinch end the chance of one too. `groundIsTrigger`: the ground plane is a trigger
    // collider (it must not stop bodies), which ground casts then hit.
    GroundGestureCamera(unsigned groundLayerMask, float tapSlack, bool pinchCancelsTap, bool groundIsTrigger = false);

    void update() override;
    bool groundHit(engine::Vector2 screen, engine::Vector3& hit) const;

    // Every press of one finger or the mouse, before it is cast at the ground.
    virtual void pressed(engine::Vector2 /*screen*/) {}
    // After the gestures of a frame, before `clamp`.
    virtual void afterGestures() {}

    // A wheel step: `step` units nearer (negative: farther).
    virtual void zoomByWheel(float step) = 0;
    // The fingers went from `before` to `now` apart (now > 0).
    virtual void zoomByPinch(float before, float now) = 0;
    // Whether a press that starts a drag may become a tap.
    virtual bool pressMaySelect() const = 0;
    // A press that stayed a tap went up at `screen`.
    virtual void tap(engine::Vector2 screen) = 0;
    virtual void clamp() = 0;

private:
    void refillTouches();
    void pinch();
    void pointer();
    void dragTo(engine::Vector2 screen, engine::Vector3 hit);

    float tapSlack_;
    bool pinchCancelsTap_;
    bool groundIsTrigger_;
    // How far the ground slid under the pointer since the press.
    float dragDistance_ = 0.0f;
};

}  // namespace vorn
