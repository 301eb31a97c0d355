/*
 * Runs one vehicle of the traffic by its distance along the road and its sideways slide. While the
 * owner is playing and there has been no accident, each fixed step advances distance, eases slide
 * towards avoidSlide and lets setTransfom work out the pose. love reports a verdict to the owner,
 * and loveDecision keeps a later pass by the bus from counting after a hit. init must come first,
 * since nothing moves without an owner.
 */
#include "minigames/road/other_vehicle.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/quaternion.h"
#include "engine/core/time.h"
#include "engine/physics/rigidbody.h"
#include "minigames/road/bus.h"
#include "minigames/road/vehicles.h"

namespace vorn {
namespace {

constexpr float kDegrees = 57.29578f;

float yawTowards(engine::Vector3 from, engine::Vector3 to) { return std::atan2(to.x - from.x, to.z - from.z) * kDegrees; }

}  // namespace

void OtherVehicle::init(Vehicles& vehicles, float d, float s, float sl) {
    owner = &vehicles;
    distance = d;
    speed = s;
    slide = sl;
    avoidSlide = slideStart = sl;
    dress(false);
    setTransfom(false);
}

void OtherVehicle::setTransfom(bool smooth) {
    if (!owner) return;
    // The body stands kEndDistance further along the road than distance says.
    const engine::Vector3 p = owner->roadPosition(distance + kEndDistance);
    const engine::Vector3 at = p + owner->roadRight(distance) * slide;
    engine::Transform& body = gameObject().transform();
    const float pitch = body.eulerAngles().x;
    // Placed at once (created, or recycled far along the loop), the body's old place says nothing
    // of the road's way there: it faces along the road from its own lane's point at `distance`.
    const engine::Vector3 from = smooth ? body.position() : owner->roadPosition(distance) + owner->roadRight(distance) * slide;
    const engine::Quaternion aim = engine::Quaternion::euler(pitch, yawTowards(from, at), 0);
    const engine::Quaternion rotation = smooth ? engine::Quaternion::slerp(body.rotation(), aim, 0.2f) : aim;
    if (auto* rb = gameObject().getComponent<engine::Rigidbody>(); rb && smooth) {
        rb->movePose(at, rotation);
    } else {
        body.setPosition(at);
        body.setRotation(rotation);
        if (rb) rb->teleport(at, rotation);
    }
}

void OtherVehicle::fixedUpdate() {
    if (accident || !owner || !owner->isPlaying) return;
    distance += speed * engine::Time::fixedDeltaTime();
    if (owner->bus && distance < owner->bus->distance - 4 && !loveDecision) love(true);
    // Closes a fiftieth of the gap per step: a lane change of 4 units starts with 0.08.
    slide += (avoidSlide - slide) * 0.02f;
    setTransfom(true);
}

void OtherVehicle::love(bool positive) {
    if (!owner) return;
    if (isRivalBus) {
        // For the rival bus either verdict toggles the challenge camera, once while loveDecision
        // stays set.
        if (!loveDecision) {
            loveDecision = true;
            owner->onToggleChallangeCam();
        }
        return;
    }
    loveDecision = true;
    if (positive) {
        lover = true;
        loving = true;
        owner->love(*this, true);
    } else {
        lover = false;
        // A hit after a reported pass only clears lover; loving keeps the owner from being told
        // again.
        if (!loving) {
            loving = true;
            owner->love(*this, false);
        }
    }
}

void OtherVehicle::avoid(bool makeWay, bool force) {
    if (makeWay) {
        avoidSlide = RoadRules::kAvoidLanes[laneId];
        speed = RoadRules::avoidSpeed(laneId);
    } else {
        avoidSlide = slideStart;
        speed = RoadRules::laneSpeed(laneId);
    }
    // Speed changes at once, but the lane is normally eased in by fixedUpdate; force jumps
    // straight to it.
    if (force) slide = avoidSlide;
}

void OtherVehicle::dress(bool rivalBus) {
    if (owner) owner->changeCarWithRivalBus(*this, rivalBus);
}

void OtherVehicle::selfDestroy() { gameObject().destroy(); }

}  // namespace vorn
