#pragma once
// The headquarters camera rig: the object carrying it moves sideways (x) and up and down (y),
// its child camera `cam` moves along its local z, the viewing distance (always negative).
// One finger or the mouse drags so that the backdrop point under the pointer stays under it,
// two fingers or the wheel zoom, taps select rooms, and going below ground selects the garage.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "ui/my_constraints.h"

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

class PanCamera : public engine::Component {
public:
    static constexpr int kButtonLayer = 9;   // "buttonLayer"
    static constexpr int kMapBgrLayer = 10;  // "mapBgr": the invisible backdrop behind the building
    static constexpr float kDoubleTapSeconds = 0.3f;
    static constexpr float kTapSlop = 0.3f;
    static constexpr float kWheelStep = 2.5f;
    static constexpr float kRayLength = 1000.0f;
    // Fingers nearer than this (pixels) give no usable zoom ratio.
    static constexpr float kMinPinchSpan = 1.0f;

    static engine::Handle<PanCamera> instance;

    PanCamera() = default;
    PanCamera(const PanCamera&) = default;

    engine::Handle<engine::Camera> cam;
    MyConstraints limits;
    engine::LayerMask buttonLayerMask = engine::layerBit(kButtonLayer);
    engine::LayerMask mapBgrLayerMask = engine::layerBit(kMapBgrLayer);
    engine::Vector3 prevHitPos{};
    bool hasPressed = false;
    bool has2Pressed = false;
    bool canSelect = false;
    std::vector<engine::Vector2> touchPositions;
    float doubleClickTimer = -10.0f;

    void setHost(PanCameraHost* host) { host_ = host; }

    // Active, x in [−16, 16], y in [−2, 50], z in [−100, −15].
    void setLimits();
    void setLimits(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);

    void zoomToRoom(engine::GameObject& roomObject, engine::Vector3 addVector, float duration);
    void zoomToPosition(engine::Vector3 pos, float duration);

    engine::GameObject* cameraObject() const;

protected:
    void awake() override;
    void onDestroy() override;
    void update() override;

private:
    void pinch();
    void pointer();
    void followGarage();
    void easeNearest();
    void clamp();
    void stopMoves();
    std::optional<engine::RaycastHit> castBackdrop(engine::Vector2 screen) const;
    engine::GameObject* roomUnder(engine::Vector2 screen) const;
    engine::GameObject* buttonUnder(engine::Vector2 screen) const;
    bool isManage() const;

    PanCameraHost* host_ = nullptr;
    // How far the backdrop slid under the pointer since the press.
    float dragDistance_ = 0.0f;
};

}  // namespace vorn
