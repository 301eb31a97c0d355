#include "campaign/map/map_camera.h"

#include <algorithm>

#include "campaign/map/map.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"

namespace vorn {
namespace {

constexpr float kRayRange = 1000.0f;
constexpr float kWheelSpeed = 2.5f;
// Taps select only from this close; farther out the whole country is one gesture.
constexpr float kSelectDistance = -70.0f;

[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("MapCamera", [] {
    MapCamera::instance = {};
    MapCamera::selectCity = nullptr;
});

}  // namespace

void MapCamera::awake() { instance = this; }

void MapCamera::onDestroy() {
    if (instance.get() == this) instance = {};
}

void MapCamera::start() { setLimits(-14, 14, -8, 8, -60, -15); }

void MapCamera::setLimits(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
    limits = MyConstraints(minX, maxX, minY, maxY, minZ, maxZ);
}

bool MapCamera::groundHit(engine::Vector2 screen, engine::Vector3& hit) const {
    engine::Camera* view = camera.get();
    if (!view) return false;
    const engine::Ray ray = view->screenPointToRay(screen);
    auto found = engine::Physics::raycast(ray.origin, ray.direction, kRayRange, mapBgrLayerMask);
    if (!found) return false;
    hit = found->point;
    return true;
}

void MapCamera::update() {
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

void MapCamera::refillTouches() {
    touchPositions.clear();
    for (const auto& touch : engine::Input::touches()) touchPositions.push_back({touch.position.x, touch.position.y, 0});
}

void MapCamera::pinch() {
    const auto& touches = engine::Input::touches();
    for (const auto& touch : touches) {
        if (touch.phase == engine::TouchPhase::Ended || touch.phase == engine::TouchPhase::Cancelled) {
            hasPressed = false;
            has2Pressed = false;
            return;
        }
    }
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
        if (engine::Camera* view = camera.get(); view && now > 0.0f) {
            engine::Vector3 local = view->transform().localPosition();
            local.z = local.z * before / now;
            view->transform().setLocalPosition(local);
        }
    }
    transform().setPosition(transform().position() + (prevHitPos - hit));
    if (groundHit(middle, hit)) prevHitPos = hit;
}

void MapCamera::pointer() {
    const engine::Vector2 wheel = engine::Input::mouseScrollDelta();
    if (wheel.y != 0.0f) {
        if (engine::Camera* view = camera.get()) {
            engine::Vector3 local = view->transform().localPosition();
            local.z += wheel.y * kWheelSpeed;
            view->transform().setLocalPosition(local);
        }
    }
    const engine::Pointer press = engine::Input::primaryPointer();
    if (press.down) {
        engine::Vector3 hit;
        if (groundHit(press.position, hit)) {
            hasPressed = true;
            prevHitPos = hit;
            engine::Camera* view = camera.get();
            canSelect = view && view->transform().position().z >= kSelectDistance;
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

void MapCamera::release(engine::Vector2 screen) {
    hasPressed = false;
    const bool tap = canSelect;
    canSelect = false;
    if (!tap) return;
    engine::Camera* view = camera.get();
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

void MapCamera::clamp() {
    if (!limits.active) return;
    if (engine::Camera* view = camera.get()) {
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
