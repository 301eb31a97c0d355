#pragma once
// Pan, pinch and wheel zoom over the town square, and taps on its slots and buildings. The
// camera zooms along its own forward direction; a pinch or wheel step that would bring it
// nearer than minZ or farther than maxZ from the rig is undone in the same frame. A pinch
// cancels a tap.
#include "engine/core/handle.h"
#include "ui/ground_gesture_camera.h"

namespace vorn {

class CityCamera : public GroundGestureCamera {
public:
    static inline engine::Handle<CityCamera> instance;

    // A drag that moved further than this is no tap.
    static constexpr float kTapSlack = 0.03f;

    CityCamera();

    // The camera's distance from the rig.
    float distance() const;

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

    void zoomByWheel(float step) override { zoomBy(step); }
    void zoomByPinch(float before, float now) override;
    bool pressMaySelect() const override { return true; }
    void tap(engine::Vector2 screen) override;
    void clamp() override;

private:
    // Moves the camera along its forward direction; back where it was when out of bounds.
    void zoomBy(float step);
};

}  // namespace vorn
