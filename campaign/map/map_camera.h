#pragma once
// Pan, pinch, wheel zoom and tap-to-select over the national map (the vote-count screen uses
// it on its own map). The component sits on the rig; the camera is the rig's child and moves
// along its local z to zoom. Drags and pinches follow the ground point under the finger on the
// background plane's layer; a press that barely moved selects the province under it.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"
#include "engine/render/camera.h"
#include "campaign/map/map_views.h"
#include "ui/my_constraints.h"

namespace vorn {

struct MapLayers {
    // The layer named "mapBgr": the relief's background plane, which drags and pinches hit.
    static constexpr int kMapBgr = 8;
};

class MapCamera : public engine::Component {
public:
    static inline engine::Handle<MapCamera> instance;
    // What a tap on a province does when no map screen is on (the vote-count screen sets it).
    static inline std::function<void(const std::string& city)> selectCity;

    // A press that moved further than this is a drag, not a tap.
    static constexpr float kTapSlack = 0.05f;

    engine::Handle<engine::Camera> camera;
    MyConstraints limits;
    unsigned mapBgrLayerMask = 1u << MapLayers::kMapBgr;
    engine::Vector3 prevHitPos{};
    bool hasPressed = false;
    bool has2Pressed = false;
    bool canSelect = false;
    std::vector<engine::Vector3> touchPositions;

    void setLimits(float minX, float maxX, float minY, float maxY, float minZ, float maxZ);

protected:
    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void refillTouches();
    bool groundHit(engine::Vector2 screen, engine::Vector3& hit) const;
    void pinch();
    void pointer();
    void release(engine::Vector2 screen);
    void clamp();
};

}  // namespace vorn
