#pragma once
// Pan, pinch, wheel zoom and tap-to-select over the national map (the vote-count screen uses
// it on its own map). The camera moves along its local z to zoom; drags and pinches follow the
// ground point under the finger on the background plane's layer; a press that barely moved
// selects the province under it.
#include <functional>
#include <string>

#include "engine/core/handle.h"
#include "campaign/map/map_views.h"
#include "ui/ground_gesture_camera.h"

namespace vorn {

struct MapLayers {
    // The layer named "mapBgr": the relief's background plane, which drags and pinches hit.
    static constexpr int kMapBgr = 8;
};

class MapCamera : public GroundGestureCamera {
public:
    static inline engine::Handle<MapCamera> instance;
    // What a tap on a province does when no map screen is on (the vote-count screen sets it).
    static inline std::function<void(const std::string& city)> selectCity;

    // A press that moved further than this is a drag, not a tap.
    static constexpr float kTapSlack = 0.05f;

    MapCamera();

protected:
    void awake() override;
    void start() override;
    void onDestroy() override;

    void zoomByWheel(float step) override;
    void zoomByPinch(float before, float now) override;
    bool pressMaySelect() const override;
    void tap(engine::Vector2 screen) override;
    void clamp() override;
};

}  // namespace vorn
