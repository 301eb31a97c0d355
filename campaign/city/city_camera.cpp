/*
 * Moves the view over the town square and passes taps on to the city. The rig slides over the
 * ground inside a box, while zoom moves the camera along its own line of sight, so the two limits
 * are kept separately. A tap becomes a ray, and the tag of the object it hits picks the call on
 * City.
 */
#include "campaign/city/city_camera.h"

#include <algorithm>

#include "campaign/city/city.h"
#include "campaign/map/map_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/physics/physics.h"

namespace vorn {
namespace {

constexpr float kRayRange = 1000.0f;

[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("CityCamera", [] { CityCamera::instance = {}; });

}  // namespace

CityCamera::CityCamera() : GroundGestureCamera(1u << MapLayers::kMapBgr, kTapSlack, true) {}

void CityCamera::awake() { instance = this; }

void CityCamera::onDestroy() {
    // A newer camera may already have taken the handle, and it must not be cleared then.
    if (instance.get() == this) instance = {};
}

void CityCamera::start() { setLimits(-100, -5, -30, 30, 45, 80); }

float CityCamera::distance() const {
    const engine::Camera* view = cam.get();
    return view ? engine::Vector3::distance(view->transform().position(), transform().position()) : 0.0f;
}

void CityCamera::zoomBy(float step) {
    engine::Camera* view = cam.get();
    if (!view) return;
    engine::Transform& t = view->transform();
    const engine::Vector3 before = t.position();
    t.setPosition(before + t.forward() * step);
    const float now = distance();
    // A step too far is undone whole, not cut short: from 50, a step of 10 would reach 40, under
    // the 45 allowed, so the camera stays at 50.
    if (limits.active && (now < limits.minZ || now > limits.maxZ)) t.setPosition(before);
}

void CityCamera::zoomByPinch(float before, float now) {
    const float d = distance();
    // Scales the distance by before / now: at 72, fingers spreading from 100 to 120 give a step of
    // 12, leaving 60.
    zoomBy(d - d * before / now);
}

void CityCamera::tap(engine::Vector2 screen) {
    engine::Camera* view = cam.get();
    City* city = City::instance.get();
    if (!view || !city) return;
    const engine::Ray ray = view->screenPointToRay(screen);
    auto found = engine::Physics::raycast(ray.origin, ray.direction, kRayRange);
    if (!found || !found->gameObject) return;
    engine::GameObject& node = *found->gameObject;
    if (node.tag() == "room") {
        city->addToSlot(node);
    } else if (node.tag() == "interior") {
        city->selectCityItemAction(node);
    }
}

void CityCamera::clamp() {
    if (!limits.active) return;
    engine::Vector3 at = transform().position();
    at.x = std::clamp(at.x, limits.minX, limits.maxX);
    at.z = std::clamp(at.z, limits.minY, limits.maxY);
    transform().setPosition(at);
}

}  // namespace vorn
