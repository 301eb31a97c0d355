#include "hq/camera/pan_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "ui/building_front.h"

namespace vorn {

engine::Handle<PanCamera> PanCamera::instance;

namespace {

const bool kReset = engine::ResetRegistry::add("PanCamera", [] { PanCamera::instance = {}; });

using engine::Input;
using engine::Vector2;
using engine::Vector3;

bool fingerLifted(const std::vector<engine::Touch>& touches) {
    return std::any_of(touches.begin(), touches.end(), [](const engine::Touch& t) {
        return t.phase == engine::TouchPhase::Ended || t.phase == engine::TouchPhase::Cancelled;
    });
}

bool isRoom(const engine::GameObject* object) { return object && object->compareTag("room"); }

}  // namespace

void PanCamera::awake() {
    instance = engine::Handle<PanCamera>(this);
    setLimits();
}

void PanCamera::onDestroy() {
    if (instance.get() == this) instance = {};
}

void PanCamera::setLimits() { limits = MyConstraints(-16, 16, -2, 50, -100, -15); }

void PanCamera::setLimits(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
    // A box given upside down (a room bound wider than the view allows) keeps its lower edge.
    limits = MyConstraints(minX, std::max(minX, maxX), minY, std::max(minY, maxY), minZ, std::max(minZ, maxZ));
}

engine::GameObject* PanCamera::cameraObject() const { return cam ? &cam->gameObject() : nullptr; }

void PanCamera::zoomToRoom(engine::GameObject& roomObject, Vector3 addVector, float duration) {
    const Vector3 room = roomObject.transform().position();
    const Vector3 rig = transform().localPosition();
    engine::Tweens::localMove(gameObject(), {room.x, room.y, rig.z}, duration);
    if (engine::GameObject* camera = cameraObject()) {
        engine::Tweens::localMove(*camera, {addVector.x, addVector.y, addVector.z - 20.0f}, duration);
    }
}

void PanCamera::zoomToPosition(Vector3 pos, float duration) {
    const Vector3 rig = transform().localPosition();
    engine::Tweens::localMove(gameObject(), {pos.x, pos.y, rig.z}, duration);
    if (engine::GameObject* camera = cameraObject()) engine::Tweens::localMoveZ(*camera, pos.z, duration);
}

void PanCamera::update() {
    if (!cam) return;
    if (host_ && host_->placingInterior()) return;
    const bool dragging = hasPressed || has2Pressed;
    const auto& touches = Input::touches();
    if (!dragging) {
        if (touches.empty() && engine::EventSystem::isPointerOverGameObject(-1)) return;
        if (touches.size() == 1 && engine::EventSystem::isPointerOverGameObject(touches.front().fingerId)) return;
    }
    if (touches.size() == 2) pinch();
    touchPositions.clear();
    for (const engine::Touch& t : touches) touchPositions.push_back(t.position);
    if (touches.size() <= 1) pointer();
    followGarage();
    easeNearest();
    clamp();
}

void PanCamera::pinch() {
    const auto& touches = Input::touches();
    const Vector2 a = touches[0].position, b = touches[1].position;
    const Vector2 mid{(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f};
    const auto hit = castBackdrop(mid);
    if (!has2Pressed) {
        if (hit) {
            has2Pressed = true;
            prevHitPos = hit->point;
        }
    } else if (hit) {
        if (touchPositions.size() == 2) {
            const float before = (touchPositions[0] - touchPositions[1]).length();
            const float now = (a - b).length();
            // Fingers that met (or started together) give no ratio: the zoom waits for them to part.
            if (before >= kMinPinchSpan && now >= kMinPinchSpan) {
                Vector3 local = cam->transform().localPosition();
                local.z = local.z * before / now;
                cam->transform().setLocalPosition(local);
            }
        }
        transform().setPosition(transform().position() + (prevHitPos - hit->point));
        if (const auto again = castBackdrop(mid)) prevHitPos = again->point;
    }
    if (fingerLifted(touches)) {
        hasPressed = false;
        has2Pressed = false;
    }
}

void PanCamera::pointer() {
    const engine::Pointer p = Input::primaryPointer();
    if (Input::touches().empty()) {
        const float wheel = Input::mouseScrollDelta().y;
        if (wheel != 0.0f) {
            Vector3 local = cam->transform().localPosition();
            local.z += wheel * kWheelStep;
            cam->transform().setLocalPosition(local);
        }
    }
    if (!p.present) return;
    if (p.down) {
        stopMoves();
        engine::GameObject* room = roomUnder(p.position);
        if (isManage() && room) {
            const float now = engine::Time::realtimeSinceStartup();
            if (now - doubleClickTimer < kDoubleTapSeconds) {
                zoomToRoom(*room, {0, 0, 0}, 0.3f);
                if (host_) host_->setHqActiveRoom(room);
            }
            doubleClickTimer = now;
        }
        if (const auto hit = castBackdrop(p.position)) {
            hasPressed = true;
            prevHitPos = hit->point;
            dragDistance_ = 0.0f;
            canSelect = cam->transform().position().z >= BuildingFront::distance;
        }
    } else if (p.held && hasPressed) {
        if (const auto hit = castBackdrop(p.position)) {
            // Summed over the frames, so a slow drag cancels the tap as surely as a quick one.
            dragDistance_ += (hit->point - prevHitPos).length();
            if (dragDistance_ > kTapSlop) canSelect = false;
            transform().setPosition(transform().position() + (prevHitPos - hit->point));
            if (const auto again = castBackdrop(p.position)) prevHitPos = again->point;
        }
    } else if (p.up && hasPressed) {
        hasPressed = false;
        if (isManage() && canSelect) {
            if (engine::GameObject* room = roomUnder(p.position); room && host_) host_->setHqActiveRoom(room);
        } else if (host_ && host_->menuType() == "build" && canSelect) {
            if (engine::GameObject* button = buttonUnder(p.position)) host_->onButton3dTap(*button);
        }
        canSelect = false;
    }
}

void PanCamera::followGarage() {
    if (!host_) return;
    engine::GameObject* garage = host_->garageRoomObject();
    if (!garage) return;
    const bool selected = host_->activeRoomObject() == garage;
    if (transform().position().y < 0.0f) {
        if (isManage() && !selected) host_->setHqActiveRoom(garage);
    } else if (selected) {
        host_->clearActiveRoomMenu();
    }
}

void PanCamera::easeNearest() {
    // Furnishing keeps the mode's own nearest: the height's would push the camera out of the room.
    if (host_ && host_->menuType() == "interior") return;
    const float y = transform().position().y;
    float target = y < 2.0f ? -50.0f : (y < 17.0f ? -30.0f : -15.0f);
    // Never nearer than the mode's own nearest, never past its farthest.
    target = std::max(target, limits.minZ);
    const float step = std::min(1.0f, 10.0f * engine::Time::deltaTime());
    limits.maxZ += (target - limits.maxZ) * step;
    limits.maxZ = std::max(limits.maxZ, limits.minZ);
}

void PanCamera::clamp() {
    if (!limits.active) return;
    Vector3 local = cam->transform().localPosition();
    local.z = std::clamp(local.z, limits.minZ, limits.maxZ);
    cam->transform().setLocalPosition(local);
    Vector3 world = transform().position();
    world.y = std::clamp(world.y, limits.minY, limits.maxY);
    world.x = std::clamp(world.x, limits.minX, limits.maxX);
    transform().setPosition(world);
}

void PanCamera::stopMoves() {
    engine::Tweens::kill(gameObject());
    if (engine::GameObject* camera = cameraObject()) engine::Tweens::kill(*camera);
}

std::optional<engine::RaycastHit> PanCamera::castBackdrop(Vector2 screen) const {
    const engine::Ray ray = cam->screenPointToRay(screen);
    return engine::Physics::raycast(ray.origin, ray.direction, kRayLength, mapBgrLayerMask, true);
}

engine::GameObject* PanCamera::roomUnder(Vector2 screen) const {
    const engine::Ray ray = cam->screenPointToRay(screen);
    const auto hit = engine::Physics::raycast(ray.origin, ray.direction, kRayLength, engine::kAllLayers, false);
    if (!hit || !hit->gameObject) return nullptr;
    engine::GameObject* object = hit->gameObject.get();
    return isRoom(object) ? object : nullptr;
}

engine::GameObject* PanCamera::buttonUnder(Vector2 screen) const {
    const engine::Ray ray = cam->screenPointToRay(screen);
    const auto hit = engine::Physics::raycast(ray.origin, ray.direction, kRayLength, buttonLayerMask, true);
    return hit && hit->gameObject ? hit->gameObject.get() : nullptr;
}

bool PanCamera::isManage() const { return host_ && host_->menuType() == "manage"; }

}  // namespace vorn
