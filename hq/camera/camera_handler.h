#pragma once
// A simpler pan-and-zoom camera that zooms by the field of view: one finger or the mouse pans
// the object it sits on, a pinch or the wheel narrows or widens the view. Self-contained, with
// its own constants, for screens that only need to look around a small scene.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"
#include "engine/render/camera.h"

namespace vorn {

class CameraHandler : public engine::Component {
public:
    static constexpr float PanSpeed = 20.0f;
    static constexpr float ZoomSpeedTouch = 0.1f;
    static constexpr float ZoomSpeedMouse = 0.5f;
    static constexpr engine::Vector2 BoundsX{-10, 10};
    static constexpr engine::Vector2 BoundsZ{-10, 10};
    static constexpr engine::Vector2 ZoomBounds{10, 85};

    CameraHandler() = default;
    CameraHandler(const CameraHandler&) = default;

    engine::Handle<engine::Camera> cam;
    engine::Vector3 lastPanPosition{};
    int panFingerId = -1;
    bool wasZoomingLastFrame = false;
    engine::Vector2 lastZoomPositions[2]{};

    // Pans to a screen point: the step from the last point, in viewport units, times PanSpeed.
    void panCamera(engine::Vector3 newPanPosition);
    void zoomCamera(float offset, float speed);

protected:
    void awake() override;
    void update() override;

private:
    void handleTouch();
    void handleMouse();
};

}  // namespace vorn
