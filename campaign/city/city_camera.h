#pragma once
// Pan, pinch and wheel zoom over the town square, and taps on its slots and buildings. The
// component sits on the rig; the camera is the rig's child and zooms along its own forward
// direction. A pinch or wheel step that would bring it nearer than minZ or farther than maxZ
// from the rig is undone in the same frame.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"
#include "engine/render/camera.h"
#include "ui/my_constraints.h"

namespace vorn {

class CityCamera : public engine::Component {
public:
    static inline engine::Handle<CityCamera> instance;

    // A drag that moved further than this is no tap.
    static constexpr float kTapSlack = 0.03f;

    engine::Handle<engine::Camera> camera;
    MyConstraints limits;
    unsigned mapBgrLayerMask = 0;
    engine::Vector3 prevHitPos{};
    bool hasPressed = false;
    bool has2Pressed = false;
    bool canSelect = false;
    std::vector<engine::Vector3> touchPositions;

    void setLimits(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);
    // The camera's distance from the rig.
    float distance() const;

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    bool groundHit(engine::Vector2 screen, engine::Vector3& hit) const;
    // Moves the camera along its forward direction; back where it was when out of bounds.
    void zoomBy(float step);
    void pinch();
    void pointer();
    void release(engine::Vector2 screen);
    void refillTouches();
    void clamp();
};

}  // namespace vorn
