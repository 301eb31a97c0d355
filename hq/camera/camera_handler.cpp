/*
 * Moves and zooms the headquarters camera from touch or mouse input. Each frame update picks one
 * input handler, which turns movement since the last stored position into calls to panCamera or
 * zoomCamera. Those two apply the limits, and both do nothing without a camera.
 */
#include "hq/camera/camera_handler.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace vorn {

using engine::Input;
using engine::Vector2;
using engine::Vector3;

void CameraHandler::awake() { cam = engine::Handle<engine::Camera>(getComponent<engine::Camera>()); }

void CameraHandler::update() {
    // Touch mode as soon as fingers are on the screen; the mouse otherwise.
    if (Input::touchCount() > 0 || wasZoomingLastFrame) {
        // After a pinch this runs once more even with no fingers left, so that handleTouch clears
        // the flag before the mouse takes over.
        handleTouch();
    } else {
        handleMouse();
    }
}

void CameraHandler::handleTouch() {
    const auto& touches = Input::touches();
    if (touches.size() == 1) {
        wasZoomingLastFrame = false;
        const engine::Touch& t = touches.front();
        if (t.phase == engine::TouchPhase::Began) {
            lastPanPosition = {t.position.x, t.position.y, 0};
            // Remembering the finger keeps a different one from dragging the camera.
            panFingerId = t.fingerId;
        } else if (t.fingerId == panFingerId && t.phase == engine::TouchPhase::Moved) {
            panCamera({t.position.x, t.position.y, 0});
        }
    } else if (touches.size() == 2) {
        const Vector2 now[2] = {touches[0].position, touches[1].position};
        if (!wasZoomingLastFrame) {
            // The first frame with two fingers just stores their positions; there is no earlier
            // distance to compare with, and zooming now would make the view jump.
            lastZoomPositions[0] = now[0];
            lastZoomPositions[1] = now[1];
            wasZoomingLastFrame = true;
        } else {
            const float before = Vector2::distance(lastZoomPositions[0], lastZoomPositions[1]);
            const float after = Vector2::distance(now[0], now[1]);
            zoomCamera(after - before, ZoomSpeedTouch);
            lastZoomPositions[0] = now[0];
            lastZoomPositions[1] = now[1];
        }
    } else {
        wasZoomingLastFrame = false;
    }
}

void CameraHandler::handleMouse() {
    const Vector2 mouse = Input::mousePosition();
    if (Input::getMouseButtonDown()) {
        lastPanPosition = {mouse.x, mouse.y, 0};
    } else if (Input::getMouseButton()) {
        panCamera({mouse.x, mouse.y, 0});
    }
    zoomCamera(Input::mouseScrollDelta().y, ZoomSpeedMouse);
}

void CameraHandler::panCamera(Vector3 newPanPosition) {
    if (!cam) return;
    const float width = static_cast<float>(std::max(1, cam->targetWidth()));
    const float height = static_cast<float>(std::max(1, cam->targetHeight()));
    // Dividing by the target size makes panning independent of resolution: 100 pixels to the right
    // on a target 1000 wide gives -0.1, then multiplied by PanSpeed.
    const Vector3 offset{(lastPanPosition.x - newPanPosition.x) / width, (lastPanPosition.y - newPanPosition.y) / height, 0};
    Vector3 position = transform().position() + Vector3{offset.x * PanSpeed, offset.y * PanSpeed, 0};
    position.x = std::clamp(position.x, BoundsX.x, BoundsX.y);
    position.y = std::clamp(position.y, BoundsZ.x, BoundsZ.y);
    transform().setPosition(position);
    lastPanPosition = newPanPosition;
}

void CameraHandler::zoomCamera(float offset, float speed) {
    if (offset == 0.0f || !cam) return;
    // A positive offset, such as fingers moving apart, narrows the field of view for a positive
    // speed.
    cam->fieldOfView = std::clamp(cam->fieldOfView - offset * speed, ZoomBounds.x, ZoomBounds.y);
}

}  // namespace vorn
