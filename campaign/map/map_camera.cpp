/*
 * Turns the gestures of its base class into camera movement over the map and province selection.
 * Panning belongs to this object's own x and y, while zoom is the local z of the attached camera,
 * so clamping handles the two separately. A tap casts a ray from the camera and hands the
 * province's name to the live Map, or to the selectCity callback when there is no Map.
 */
#include "campaign/map/map_camera.h"

#include <algorithm>

#include "campaign/map/map.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/physics/physics.h"
#include "engine/tween/tweens.h"

namespace vorn {
namespace {

constexpr float kRayRange = 1000.0f;
// Taps select only from this close; farther out the whole country is one gesture.
constexpr float kSelectDistance = -70.0f;

[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("MapCamera", [] {
    MapCamera::instance = {};
    MapCamera::selectCity = nullptr;
});

}  // namespace

// The layer number becomes a mask with one bit set: 1 shifted by 8 is 256.
MapCamera::MapCamera() : GroundGestureCamera(1u << MapLayers::kMapBgr, kTapSlack, false) {}

void MapCamera::awake() { instance = this; }

void MapCamera::onDestroy() {
    // Clears the shared handle only if it still names this camera, so one that has since
    // registered itself is kept.
    if (instance.get() == this) instance = {};
}

void MapCamera::start() { setLimits(-14, 14, -8, 8, -60, -15); }

void MapCamera::zoomByWheel(float step) {
    if (engine::Camera* view = cam.get()) {
        engine::Vector3 local = view->transform().localPosition();
        local.z += step;
        view->transform().setLocalPosition(local);
    }
}

// Scales the distance by the ratio: at z -40, going from 100 to 200 gives -20, which is nearer.
void MapCamera::zoomByPinch(float before, float now) {
    if (engine::Camera* view = cam.get()) {
        engine::Vector3 local = view->transform().localPosition();
        local.z = local.z * before / now;
        view->transform().setLocalPosition(local);
    }
}

// Depth is negative and grows towards the map, so -60 may select and -75 may not. This reads world
// z, whereas the zoom limits apply to local z.
bool MapCamera::pressMaySelect() const {
    const engine::Camera* view = cam.get();
    return view && view->transform().position().z >= kSelectDistance;
}

// Only objects tagged "room" count as provinces. Tapping the selected one again moves this object
// over it and the camera to local z -30 within 0.3 s, with no rebuild; another one refreshes the
// screen.
void MapCamera::tap(engine::Vector2 screen) {
    engine::Camera* view = cam.get();
    if (!view) return;
    const engine::Ray ray = view->screenPointToRay(screen);
    auto found = engine::Physics::raycast(ray.origin, ray.direction, kRayRange);
    if (!found || !found->gameObject || found->gameObject->tag() != "room") return;
    engine::GameObject& node = *found->gameObject;
    const std::string city = node.name();
    Map* map = Map::instance.get();
    if (!map) {
        if (selectCity) selectCity(city);
        return;
    }
    // The rivals tab gives way to the survey tab first, even when the tapped province is already
    // selected.
    if (map->tabIndex == static_cast<int>(MapView::Rivals)) map->onTabClick(static_cast<int>(MapView::Survey));
    if (city == Map::selectedCity) {
        engine::Log::info("zoom: " + city);
        const engine::Vector3 at = node.transform().position();
        engine::Tweens::localMove(gameObject(), {at.x, at.y, transform().localPosition().z}, 0.3f);
        engine::Tweens::localMove(view->gameObject(), {0, 0, -30}, 0.3f);
        return;
    }
    map->refresh(city);
}

// Does nothing until limits are active. With those set in start(), a zoom to -70 is pulled back to
// -60.
void MapCamera::clamp() {
    if (!limits.active) return;
    if (engine::Camera* view = cam.get()) {
        engine::Vector3 local = view->transform().localPosition();
        local.z = std::clamp(local.z, limits.minZ, limits.maxZ);
        view->transform().setLocalPosition(local);
    }
    engine::Vector3 at = transform().position();
    at.x = std::clamp(at.x, limits.minX, limits.maxX);
    at.y = std::clamp(at.y, limits.minY, limits.maxY);
    transform().setPosition(at);
}

}  // namespace vorn
