#pragma once
// The headquarters camera rig: the object carrying it moves sideways (x) and up and down (y),
// its child camera `cam` moves along its local z, the viewing distance (always negative).
// The drags, pinches and wheel steps over the backdrop are the ground gestures of ui/; taps
// select rooms (two quick presses fly to one), and going below ground selects the garage.
#include <string>

#include "engine/core/handle.h"
#include "engine/core/vector.h"
#include "engine/physics/physics.h"
#include "ui/ground_gesture_camera.h"

namespace vorn {

// What the camera asks of the screen it looks at (the headquarters).
class PanCameraHost {
public:
    virtual ~PanCameraHost() = default;
    virtual const std::string& menuType() const = 0;
    virtual engine::GameObject* activeRoomObject() const = 0;
    virtual engine::GameObject* garageRoomObject() const = 0;
    virtual void setHqActiveRoom(engine::GameObject* hitObject) = 0;
    virtual void clearActiveRoomMenu() = 0;
    // A piece of furniture is being placed: the camera stands still.
    virtual bool placingInterior() const = 0;
    // A tap in the building mode on a button in the scene (layer "buttonLayer").
    virtual void onButton3dTap(engine::GameObject& button) = 0;
};

class PanCamera : public GroundGestureCamera {
public:
    static constexpr int kButtonLayer = 9;   // "buttonLayer"
    static constexpr int kMapBgrLayer = 10;  // "mapBgr": the invisible backdrop behind the building
    static constexpr float kDoubleTapSeconds = 0.3f;
    static constexpr float kTapSlop = 0.3f;
    static constexpr float kRayLength = 1000.0f;
    // Fingers nearer than this (pixels) give no usable zoom ratio.
    static constexpr float kMinPinchSpan = 1.0f;

    static engine::Handle<PanCamera> instance;

    PanCamera();
    PanCamera(const PanCamera&) = default;

    engine::LayerMask buttonLayerMask = engine::layerBit(kButtonLayer);
    float doubleClickTimer = -10.0f;

    void setHost(PanCameraHost* host) { host_ = host; }

    // Active, x in [−16, 16], y in [−2, 50], z in [−100, −15].
    void setLimits();
    void setLimits(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);

    void zoomToRoom(engine::GameObject& roomObject, engine::Vector3 addVector, float duration);
    void zoomToPosition(engine::Vector3 pos, float duration);

    engine::GameObject* cameraObject() const;
    // Whether a press now may become a room tap: the street front is not in front.
    bool pressMaySelect() const override;

protected:
    void awake() override;
    void onDestroy() override;
    void update() override;

    void pressed(engine::Vector2 screen) override;
    void zoomByWheel(float step) override;
    void zoomByPinch(float before, float now) override;
    void tap(engine::Vector2 screen) override;
    void afterGestures() override;
    void clamp() override;

private:
    void followGarage();
    void easeNearest();
    void stopMoves();
    engine::GameObject* roomUnder(engine::Vector2 screen) const;
    engine::GameObject* buttonUnder(engine::Vector2 screen) const;
    bool isManage() const;

    PanCameraHost* host_ = nullptr;
};

}  // namespace vorn
