#include "campaign/city/city_camera.h"

#include <algorithm>

#include "campaign/city/city.h"
#include "campaign/map/map_camera.h"
#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_system.h"

namespace vorn {
namespace {

constexpr float kRayRange = 1000.0f;
constexpr float kWheelSpeed = 2.5f;

[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("CityCamera", [] { CityCamera::instance = {}; });

}  // namespace

void CityCamera::awake() {
    instance = this;
    mapBgrLayerMask = 1u << MapLayers::kMapBgr;
}

void CityCamera::onDestroy() {
    if (instance.get() == this) instance = {};
}

void CityCamera::start() { setLimits(-100, -5, -30, 30, 45, 80); }

void CityCamera::setLimits(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
    limits = MyConstraints(minX, maxX, minY, maxY, minZ, maxZ);
}

float CityCamera::distance() const {
    const engine::Camera* view = camera.get();
    return view ? engine::Vector3::distance(view->transform().position(), transform().position()) : 0.0f;
}

bool CityCamera::groundHit(engine::Vector2 screen, engine::Vector3& hit) const {
    engine::Camera* view = camera.get();
    if (!view) return false;
    const engine::Ray ray = view->screenPointToRay(screen);
    auto found = engine::Physics::raycast(ray.origin, ray.direction, kRayRange, mapBgrLayerMask);
    if (!found) return false;
    hit = found->point;
    return true;
}

void CityCamera::update() {
    const auto& touches = engine::Input::touches();
    const bool overUi = touches.size() == 1 ? engine::EventSystem::isPointerOverGameObject(touches[0].fingerId)
                                            : engine::EventSystem::isPointerOverGameObject(-1);
    if (overUi && !hasPressed && !has2Pressed) {
        refillTouches();
        return;
    }
    if (touches.size() == 2) {
        pinch();
    } else {
        pointer();
    }
    refillTouches();
    clamp();
}

void CityCamera::refillTouches() {
    touchPositions.clear();
    for (const auto& touch : engine::Input::touches()) touchPositions.push_back({touch.position.x, touch.position.y, 0});
}

void CityCamera::zoomBy(float step) {
    engine::Camera* view = camera.get();
    if (!view) return;
    engine::Transform& t = view->transform();
    const engine::Vector3 before = t.position();
    t.setPosition(before + t.forward() * step);
    const float now = distance();
    if (limits.active && (now < limits.minZ || now > limits.maxZ)) t.setPosition(before);
}

void CityCamera::pinch() {
    const auto& touches = engine::Input::touches();
    for (const auto& touch : touches) {
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Cancelled) {
            hasPressed = false;
            has2Pressed = false;
            return;
        }
    }
    canSelect = false;
    const engine::Vector2 middle = (touches[0].position + touches[1].position) * 0.5f;
    engine::Vector3 hit;
    if (!groundHit(middle, hit)) return;
    if (!has2Pressed) {
        has2Pressed = true;
        prevHitPos = hit;
        return;
    }
    if (touchPositions.size() == 2) {
        const float before = engine::Vector3::distance(touchPositions[0], touchPositions[1]);
        const float now = engine::Vector2::distance(touches[0].position, touches[1].position);
        if (now > 0.0f) {
            const float d = distance();
            zoomBy(d - d * before / now);
        }
    }
    transform().setPosition(transform().position() + (prevHitPos - hit));
    if (groundHit(middle, hit)) prevHitPos = hit;
}

void CityCamera::pointer() {
    const engine::Vector2 wheel = engine::Input::mouseScrollDelta();
    if (wheel.y != 0.0f) zoomBy(wheel.y * kWheelSpeed);
    const engine::Pointer press = engine::Input::primaryPointer();
    if (press.down) {
        engine::Vector3 hit;
        if (groundHit(press.position, hit)) {
            hasPressed = true;
            prevHitPos = hit;
            canSelect = true;
        }
    } else if (press.held && hasPressed) {
        engine::Vector3 hit;
        if (groundHit(press.position, hit)) {
            if (engine::Vector3::distance(hit, prevHitPos) > kTapSlack) canSelect = false;
            transform().setPosition(transform().position() + (prevHitPos - hit));
            if (groundHit(press.position, hit)) prevHitPos = hit;
        }
    }
    if (press.up) release(press.position);
}

void CityCamera::release(engine::Vector2 screen) {
    hasPressed = false;
    const bool tap = canSelect;
    canSelect = false;
    engine::Camera* view = camera.get();
    City* city = City::instance.get();
    if (!tap || !view || !city) return;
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
