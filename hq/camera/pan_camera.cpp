/*
 * Steers the headquarters view by moving two objects: the rig slides in world x and y, and its
 * child camera's local z is the viewing distance. The overridden gesture hooks either move these
 * or tell the host what was tapped. Tweened flights move the same two objects, so a press kills
 * them before doing anything else. The height of the rig drives both the garage selection and the
 * nearest allowed distance, which is kept in limits and enforced by clamp().
 */
#include "hq/camera/pan_camera.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/tween/tweens.h"
#include "ui/building_front.h"

namespace vorn {

engine::Handle<PanCamera> PanCamera::instance;

namespace {

// The static handle outlives any one scene, so the registry gets a callback that empties it.
const bool kReset = engine::ResetRegistry::add("PanCamera", [] { PanCamera::instance = {}; });

using engine::Vector2;
using engine::Vector3;

bool isRoom(const engine::GameObject* object) { return object && object->compareTag("room"); }

}  // namespace

PanCamera::PanCamera() : GroundGestureCamera(engine::layerBit(kMapBgrLayer), kTapSlop, false, true) {}

void PanCamera::awake() {
    instance = engine::Handle<PanCamera>(this);
    setLimits();
}

void PanCamera::onDestroy() {
    // Only the current holder empties the handle, so a newer camera that has already taken it
    // stays registered.
    if (instance.get() == this) instance = {};
}

void PanCamera::setLimits() { limits = MyConstraints(-16, 16, -2, 50, -100, -15); }

// For example, minX 5 with maxX 3 becomes 5 to 5. std::clamp in clamp() needs each low bound to be
// no greater than its high one.
void PanCamera::setLimits(float minX, float maxX, float minY, float maxY, float minZ, float maxZ) {
    // A box given upside down (a room bound wider than the view allows) keeps its lower edge.
    limits = MyConstraints(minX, std::max(minX, maxX), minY, std::max(minY, maxY), minZ, std::max(minZ, maxZ));
}

engine::GameObject* PanCamera::cameraObject() const { return cam ? &cam->gameObject() : nullptr; }

// The room's world x and y become the rig's local target, so this relies on the rig's parent not
// shifting or scaling it. The camera ends 20 behind addVector: a zero vector gives local (0, 0,
// -20).
void PanCamera::zoomToRoom(engine::GameObject& roomObject, Vector3 addVector, float duration) {
    const Vector3 room = roomObject.transform().position();
    const Vector3 rig = transform().localPosition();
    engine::Tweens::localMove(gameObject(), {room.x, room.y, rig.z}, duration);
    if (engine::GameObject* camera = cameraObject()) {
        engine::Tweens::localMove(*camera, {addVector.x, addVector.y, addVector.z - 20.0f}, duration);
    }
}

// pos is not one point in space: x and y go to the rig, while z is the camera's local viewing
// distance and so should be negative.
void PanCamera::zoomToPosition(Vector3 pos, float duration) {
    const Vector3 rig = transform().localPosition();
    engine::Tweens::localMove(gameObject(), {pos.x, pos.y, rig.z}, duration);
    if (engine::GameObject* camera = cameraObject()) engine::Tweens::localMoveZ(*camera, pos.z, duration);
}

void PanCamera::update() {
    // The zoom, clamp and ray code below uses cam unchecked, so no gesture may run without it.
    if (!cam) return;
    if (host_ && host_->placingInterior()) return;
    GroundGestureCamera::update();
}

void PanCamera::pressed(Vector2 screen) {
    stopMoves();
    engine::GameObject* room = roomUnder(screen);
    if (!isManage() || !room) return;
    const float now = engine::Time::realtimeSinceStartup();
    // Presses on a room at 5.0 s and 5.2 s are 0.2 s apart and start the flight. The two need not
    // hit the same room: the second decides. The timer's initial -10 keeps the very first press
    // from counting as a second one.
    if (now - doubleClickTimer < kDoubleTapSeconds) {
        zoomToRoom(*room, {0, 0, 0}, 0.3f);
        if (host_) host_->setHqActiveRoom(room);
    }
    doubleClickTimer = now;
}

void PanCamera::zoomByWheel(float step) {
    Vector3 local = cam->transform().localPosition();
    local.z += step;
    cam->transform().setLocalPosition(local);
}

void PanCamera::zoomByPinch(float before, float now) {
    // Fingers that met (or started together) give no ratio: the zoom waits for them to part.
    if (before < kMinPinchSpan || now < kMinPinchSpan) return;
    Vector3 local = cam->transform().localPosition();
    // Spreading the fingers from 100 to 200 pixels turns a distance of -40 into -20, so the view
    // comes nearer. The sign is kept, and the range is left to clamp().
    local.z = local.z * before / now;
    cam->transform().setLocalPosition(local);
}

bool PanCamera::pressMaySelect() const { return cam->transform().position().z >= BuildingFront::distance; }

void PanCamera::tap(Vector2 screen) {
    if (!host_) return;
    if (isManage()) {
        if (engine::GameObject* room = roomUnder(screen)) host_->setHqActiveRoom(room);
    } else if (host_->menuType() == "build") {
        if (engine::GameObject* button = buttonUnder(screen)) host_->onButton3dTap(*button);
    }
}

void PanCamera::afterGestures() {
    followGarage();
    easeNearest();
}

// Ground level is y 0. The garage is selected only when it is not selected yet, which avoids a
// call to the host every frame. Above ground, only a garage selection is cleared, so other rooms
// stay selected.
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
    // At 60 frames a second the step is a sixth of the gap: from -15 towards -50, the first frame
    // gives about -20.8. The cap at 1 keeps a long frame from overshooting the target.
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
    // Flights run as separate tweens on the rig and the camera, so both must be killed.
    if (engine::GameObject* camera = cameraObject()) engine::Tweens::kill(*camera);
}

engine::GameObject* PanCamera::roomUnder(Vector2 screen) const {
    const engine::Ray ray = cam->screenPointToRay(screen);
    const auto hit = engine::Physics::raycast(ray.origin, ray.direction, kRayLength, engine::kAllLayers, false);
    // Only the one hit returned is judged. If it is not tagged as a room the result is null, even
    // when a room lies farther along the ray.
    if (!hit || !hit->gameObject) return nullptr;
    engine::GameObject* object = hit->gameObject.get();
    return isRoom(object) ? object : nullptr;
}

engine::GameObject* PanCamera::buttonUnder(Vector2 screen) const {
    const engine::Ray ray = cam->screenPointToRay(screen);
    // The mask admits only the button layer, so walls and rooms in front do not block a button.
    const auto hit = engine::Physics::raycast(ray.origin, ray.direction, kRayLength, buttonLayerMask, true);
    return hit && hit->gameObject ? hit->gameObject.get() : nullptr;
}

bool PanCamera::isManage() const { return host_ && host_->menuType() == "manage"; }

}  // namespace vorn
