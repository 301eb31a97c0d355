/*
 * Drives the bus along the road in fixed physics steps and keeps cameras, sounds and play modes in
 * line with it. A step picks a speed from the play state, searches the road for the place nearest
 * the body, and aims at a point ahead shifted sideways by slide. lateUpdate then measures
 * calcSpeed from the ground really covered, and later steering uses it. The search overwrites
 * distance, so code that needs the old value must save it first. A race or an escort stores
 * resumeDistance, and returning to play puts the bus back there.
 */
#include "minigames/road/bus.h"

#include <algorithm>
#include <cmath>

#include "campaign/map/map.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/quaternion.h"
#include "engine/core/time.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/tween/tweens.h"
#include "minigames/road/tabela.h"
#include "minigames/road/touch_controller.h"
#include "minigames/road/vehicles.h"
#include "minigames/road/other_vehicle.h"
#include "services/road/road_mesh.h"
#include "sound/vorn_audio_source.h"

namespace vorn {
namespace {

constexpr float kDegrees = 57.29578f;
// The side camera comes down from this height onto its view.
constexpr float kSideCamDrop = 20.0f;
// The bus model's place under the front body while driving, and beside the rival or the
// escort in the side views; the race compares local z, which keeps the values of the rule.
constexpr engine::Vector3 kModelDriving{0, 0, -1};
constexpr engine::Vector3 kModelRace{1.6f, 0, -5};
constexpr engine::Vector3 kRivalRace{-1.6f, 0, -2};
constexpr engine::Vector3 kModelEscort{1.8f, 0, -5};
constexpr engine::Vector3 kEscortStart{-2.2f, 0, -5};

float yawTowards(engine::Vector3 from, engine::Vector3 to) { return std::atan2(to.x - from.x, to.z - from.z) * kDegrees; }

// Brings an angle into the range -180 to 180, so a difference of 350 degrees becomes -10 and turns
// go the short way round.
float wrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// Turns the flattened direction a quarter to the right: heading along +z gives +x. Points on top
// of each other have no direction, so the world's right stands in and a division by zero is
// avoided.
engine::Vector3 horizontalRight(engine::Vector3 from, engine::Vector3 to) {
    engine::Vector3 f = to - from;
    f.y = 0;
    const float length = std::sqrt(f.x * f.x + f.z * f.z);
    if (length < 1e-5f) return engine::Vector3::right();
    return {f.z / length, 0, -f.x / length};
}

void show(const engine::Handle<engine::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

OtherVehicle* vehicleOf(engine::GameObject* object) {
    for (engine::GameObject* o = object; o; o = o->parent()) {
        if (auto* vehicle = o->getComponent<OtherVehicle>()) return vehicle;
    }
    return nullptr;
}

}  // namespace

void Bus::start() {
    if (owner && owner->road) points_ = owner->road->centerLinePoints();
}

// Finds the nearest road node, then narrows a stretch of three nodes to either side down to a
// distance along the road. It also sets distance and updates the lap counter, so a call is more
// than a query.
std::array<engine::Vector3, 3> Bus::getClosestPointsOfRoad(int steps, engine::Vector3 position, float back, float ahead) {
    const int n = static_cast<int>(points_.size());
    const float length = owner && owner->road ? owner->road->length() : 0.0f;
    if (n == 0 || length <= 0) return {position, position, position};
    int a = 0;
    float best = 1000.0f * 1000.0f;
    for (int i = 0; i < n; ++i) {
        const engine::Vector3 e = points_[i] - position;
        const float d = e.x * e.x + e.y * e.y + e.z * e.z;
        if (d < best) {
            best = d;
            a = i;
        }
    }
    lap.observe(a, n);
    struct Probe {
        float distance;
        float away;
    };
    auto probe = [&](float d) { return Probe{d, (owner->roadPosition(d) - position).length()}; };
    // The lap counter's offset is added to the node index, so distances can carry on past the
    // loop's start. With 100 nodes on 1000 units, node 20 and an offset of 0, the probes stand at
    // 170 and 230.
    Probe pa = probe(static_cast<float>(a + lap.curentClosestId - 3) / n * length);
    Probe pb = probe(static_cast<float>(a + lap.curentClosestId + 3) / n * length);
    Probe m = pa;
    for (int i = 0; i < steps; ++i) {
        m = probe((pa.distance + pb.distance) * 0.5f);
        // The nearer end stays, moved into pa if need be, and the middle replaces the farther one,
        // so the stretch halves each time: 60 units shrink to about 0.06 after ten steps.
        if (!(pa.away < pb.away)) pa = pb;
        pb = m;
    }
    distance = m.distance;
    return {owner->roadPosition(m.distance), owner->roadPosition(m.distance - back), owner->roadPosition(m.distance + ahead)};
}

void Bus::face(engine::Vector3 aim, bool atOnce) {
    engine::Transform& body = gameObject().transform();
    const engine::Vector3 angles = body.eulerAngles();
    const float yaw = yawTowards(body.position(), aim);
    const float turned = atOnce ? yaw : angles.y + wrapDegrees(yaw - angles.y) * std::clamp(slideLatency, 0.0f, 1.0f);
    const engine::Quaternion rotation = engine::Quaternion::euler(angles.x, turned, 0);
    if (atOnce) {
        body.setRotation(rotation);
        if (rBody) rBody->teleport(body.position(), rotation);
    }
}

void Bus::fixedUpdate() {
    if (!owner || !owner->road || !rBody) return;
    const float dt = engine::Time::fixedDeltaTime();
    for (auto& wheel : wheels) {
        if (wheel) wheel->transform().rotate({-30, 0, 0});
    }
    const float d0 = distance;
    float h = 0;
    switch (playState) {
        case kPrepare:
            slide = 0;
            speed = law.minSpeed;
            break;
        case kPlay: {
            const float v = controller ? controller->GetAxis("Vertical") : 0.0f;
            speed = law.next(speed, v, dt);
            h = controller ? controller->GetAxis("Horizontal") : 0.0f;
            // The return leaves out this step's move; from the next step on, the default case
            // rolls the bus along at the lowest speed.
            if (busDistance > owner->cityDistance) {
                if (controller) controller->arrived();
                playState = kArrived;
                if (tabela) tabela->show();
                return;
            }
            break;
        }
        case kChallange: {
            slide = 0;
            speed = (law.minSpeed + law.maxSpeed) / 2;
            if (myBus && controller) {
                engine::Vector3 local = myBus->transform().localPosition();
                // The model eases a twentieth of the way to its goal each step. A taptapSpeed of
                // 20 gives 20 / 5 - 4 = 0, so a model at -5 moves to -4.75.
                local.z += (controller->taptapSpeed / 5 - 4 - local.z) * 0.05f;
                myBus->transform().setLocalPosition(local);
            }
            break;
        }
        case kPolice:
            slide = 0;
            speed = (law.minSpeed + law.maxSpeed) / 2;
            break;
        default:
            slide = 0;
            speed = law.minSpeed;
            if (d0 > owner->cityDistance + 300 && !loggedFinito_) {
                engine::Log::info("finito");
                loggedFinito_ = true;
            }
            break;
    }
    // Comes after the switch so that it overrides the throttle while the bus is off the ground.
    if (!isGrounded) speed = law.minSpeed;
    if (engineSound) engineSound->setPitch(speed / 45 + 0.7f);

    engine::Transform& body = gameObject().transform();
    const engine::Vector3 b = body.position();
    auto points = getClosestPointsOfRoad(nodeSensitivity, b, backDistance, 10);
    points[0].y += targetHeight;
    points[1].y += camHeight;
    if (cam) {
        engine::Transform& camera = cam->gameObject().transform();
        // With the default settings and a straight, level road, the goal lies 5 units behind the
        // bus and 5 - 3 + 5 = 7 above it.
        const engine::Vector3 goal = b + (points[1] - points[0]) + camAdd;
        camera.setPosition(camera.position() + (goal - camera.position()) * std::clamp(camLerp, 0.0f, 1.0f));
    }
    if (target) {
        engine::Transform& t = target->transform();
        t.setPosition(t.position() + (b + targetAdd - t.position()) * std::clamp(targetLerp, 0.0f, 1.0f));
    }
    const float y1 = yawTowards(points[0], points[2]);
    // The change in the road's heading since the last step, held to half a degree. A right-hand
    // bend raises y1, makes k negative and so raises slide, which pushes the bus outwards to the
    // left.
    const float k = std::clamp(wrapDegrees(guideYaw_ - y1), -0.5f, 0.5f);
    guideYaw_ = y1;
    // calcSpeed scales the steering, so a standing bus cannot slide sideways, and above 15 it
    // steers no faster. With h at 1, slideSpeed 1, a step of 0.02 s and no bend, slide falls by up
    // to 0.3.
    slide = std::clamp(slide - (h + k) * slideSpeed * dt * std::clamp(calcSpeed, 0.0f, 15.0f), -8.0f, 8.0f);
    if (myBus) {
        engine::Vector3 roll = myBus->transform().localEulerAngles();
        const float goal = -h * std::min(speed, 10.0f);
        const float now = wrapDegrees(roll.z);
        myBus->transform().setLocalEulerAngles({0, 0, now + (goal - now) * std::min(1.0f, dt / 0.3f)});
    }
    const engine::Vector3 r = horizontalRight(points[0], points[2]);
    const engine::Vector3 aim = points[2] - r * slide;
    const engine::Vector3 angles = body.eulerAngles();
    const float yaw = angles.y + wrapDegrees(yawTowards(b, aim) - angles.y) * std::clamp(slideLatency, 0.0f, 1.0f);
    const engine::Quaternion rotation = engine::Quaternion::euler(angles.x, yaw, 0);
    const engine::Vector3 f = rotation * engine::Vector3::forward();
    prevRbodyPos_ = b;
    // The upward part of the heading is dropped, so a raised nose does not lift the bus, while a
    // lowered one still takes it down.
    const engine::Vector3 step{f.x * dt * speed, std::min(0.0f, f.y * dt * speed), f.z * dt * speed};
    rBody->movePose(b + step, rotation);
    // distance now holds this step's search result, so the difference is the stretch gained along
    // the road; only driving counts towards the city.
    if (playState == kPlay) busDistance += distance - d0;
}

void Bus::lateUpdate() {
    if (cam && target) cam->gameObject().transform().lookAt(target->transform().position());
    if (sideCam && sideCam->gameObject().activeSelf()) {
        sideCam->gameObject().transform().lookAt(gameObject().transform().transformPoint(sideView_.lookAt));
    }
    const float fixed = engine::Time::fixedDeltaTime();
    if (fixed > 0 && engine::Time::deltaTime() > 0) {
        calcSpeed = (gameObject().transform().position() - prevRbodyPos_).length() / fixed;
    }
    if (cam) {
        // A speed of 15 aims for 60 degrees and a speed of 60 for 70.
        const float goal = 60 + (calcSpeed - 15) / 45 * 10;
        cam->fieldOfView += (goal - cam->fieldOfView) * std::min(1.0f, 2 * engine::Time::deltaTime());
    }
}

void Bus::resetDistance(float d, float s) {
    if (!owner) return;
    slide = s;
    // A race or an escort may have carried the bus over the loop's start: the laps are those of
    // the distance it resumes at.
    lap.placeAt(d, owner->road ? owner->road->length() : 0.0f, static_cast<int>(points_.size()));
    distance = busDistance = d;
    engine::Transform& body = gameObject().transform();
    const engine::Vector3 at = owner->roadPosition(d) + engine::Vector3{0, 0.5f, 0};
    body.setPosition(at);
    if (rBody) {
        rBody->teleport(at, body.rotation());
        rBody->setVelocity({});
    }
    // Without this the jump would count as speed in the next lateUpdate.
    prevRbodyPos_ = at;
    auto points = getClosestPointsOfRoad(nodeSensitivity, at, backDistance, 10);
    // The search has just overwritten distance with its own estimate, so the exact value goes back
    // in.
    distance = busDistance = d;
    lap.reset();
    points[0].y += targetHeight;
    // Starting from the road's heading here keeps the next step from taking the jump for a bend.
    guideYaw_ = yawTowards(points[0], points[2]);
    face(points[2] - horizontalRight(points[0], points[2]) * slide, true);
}

// Any mode other than "side" means the chasing camera. The side view is read from sideView_, so
// callers set that first.
void Bus::changeCamera(std::string_view mode) {
    if (mode == "side") {
        if (sideCam) {
            sideCam->gameObject().setActive(true);
            engine::GameObject& side = sideCam->gameObject();
            engine::Vector3 local = sideView_.position;
            local.y = kSideCamDrop;
            side.transform().setLocalPosition(local);
            side.transform().lookAt(gameObject().transform().transformPoint(sideView_.lookAt));
            engine::Tweens::localMoveY(side, sideView_.position.y, 1.0f);
        }
        if (cam) cam->gameObject().setActive(false);
    } else {
        engine::Tweens::value(engine::Vector3{0, 30, 0}, engine::Vector3{0, 5, 0}, 1.0f,
                              [self = engine::Handle<Bus>(this)](engine::Vector3 v) {
                                  if (self) self->camAdd = v;
                              });
        if (sideCam) sideCam->gameObject().setActive(false);
        if (cam) cam->gameObject().setActive(true);
    }
}

void Bus::changePlayMode(std::string_view mode) {
    auto placeModel = [this](engine::Vector3 local) {
        if (myBus) myBus->transform().setLocalPosition(local);
    };
    auto atDistance = [this] {
        if (!owner || !rBody) return;
        const engine::Vector3 at = owner->roadPosition(distance) + engine::Vector3{0, 0.5f, 0};
        rBody->teleport(at, gameObject().transform().rotation());
    };
    if (mode == "prepare") {
        if (tabela) tabela->set(Map::selectedCity);
        sideView_ = openingView;
        changeCamera("side");
        if (controller) show(controller->controls, false);
        playState = kPrepare;
        show(rivalBus, false);
        show(policeEscort, false);
        placeModel(kModelDriving);
    } else if (mode == "play") {
        if (controller) {
            show(controller->controllerPanel, true);
            show(controller->controls, true);
        }
        changeCamera("play");
        playState = kPlay;
        // Goes back to where the race or escort began, 2 units right of the road's centre line,
        // since a positive slide lies to the left.
        resetDistance(resumeDistance, -2);
        show(rivalBus, false);
        show(policeEscort, false);
        placeModel(kModelDriving);
        if (controller) controller->tapTapMode(false);
    } else if (mode == "challange") {
        if (controller) show(controller->controllerPanel, true);
        resumeDistance = distance;
        sideView_ = besideView;
        changeCamera("side");
        playState = kChallange;
        show(rivalBus, true);
        atDistance();
        placeModel(kModelRace);
        if (rivalBus) {
            rivalBus->transform().setLocalPosition(kRivalRace);
            engine::Tweens::localMoveZ(*rivalBus, 0, 10.0f).setEase(engine::Ease::Linear);
        }
        if (controller) controller->tapTapMode(true);
    } else if (mode == "police") {
        resumeDistance = distance;
        if (owner) owner->prepareSideView();
        sideView_ = besideView;
        changeCamera("side");
        playState = kPolice;
        if (controller) show(controller->controllerPanel, false);
        show(policeEscort, true);
        if (policeSound) {
            policeSound->play();
            policeSound->fadeStop(5.0f);
        }
        atDistance();
        placeModel(kModelEscort);
        if (policeEscort) {
            policeEscort->transform().setLocalPosition(kEscortStart);
            engine::Tweens::localMoveZ(*policeEscort, 15, 5.0f).setEase(engine::Ease::Linear);
        }
        startRoutine(escortTimer());
    }
}

engine::Routine Bus::escortTimer() {
    co_await engine::WaitSeconds{5.0f};
    // If the mode has changed during the wait, the escort is not ended from here.
    if (owner && playState == kPolice) owner->finishSideView();
}

void Bus::crash(float divisor, float strength, bool lite) {
    // Health is worked out before the speed is cut, since the damage rule takes the speed at
    // impact. A divisor of 3 then turns 30 into 10.
    if (controller) controller->setHealth(RoadRules::crashHealth(controller->health(), speed, divisor));
    speed /= divisor;
    if (auto& sound = lite ? crashLiteSound : crashSound) sound->play();
    // One shake at a time: a second would take the displaced height as its resting point and leave
    // the target there.
    if (!shaking_) startRoutine(shake(strength));
}

engine::Routine Bus::shake(float a) {
    shaking_ = true;
    const float y = targetAdd.y;
    engine::Handle<Bus> self(this);
    auto tweenTo = [self](float to) {
        const float from = self->targetAdd.y;
        return engine::Tweens::value(from, to, 0.8f / 15, [self](float v) {
            if (self) self->targetAdd.y = v;
        });
    };
    // Each swing reverses and halves: a strength of 1 goes to +1, -0.5, +0.25 around y. The 15
    // swings take about 0.8 seconds, then the last tween restores y.
    for (int i = 0; i < 15; ++i) {
        co_await tweenTo(y + a).completion();
        a = -a / 2;
    }
    co_await tweenTo(y).completion();
    shaking_ = false;
}

void Bus::onContactBegin(const engine::Contact& contact) {
    if (playState != kPlay || (controller && controller->stopped())) return;
    if (contact.otherTag == "Barrier") {
        crash(1.2f, 0.5f, true);
        return;
    }
    OtherVehicle* vehicle = vehicleOf(contact.other.get());
    if (!vehicle || !contact.collider) return;
    const std::string& part = contact.collider->gameObject().name();
    // A front hit costs health and speed, while a side or rear hit only halts the other vehicle.
    // The rival bus is not marked as an accident here; it only gets the love call, which can
    // toggle the race.
    if (part == "FrontBody") {
        vehicle->love(false);
        if (!vehicle->isRivalBus) {
            vehicle->accident = true;
            crash(3, 1, false);
        }
    } else if (part == "SidesBody" || part == "BackBody") {
        vehicle->love(false);
        if (!vehicle->isRivalBus) vehicle->accident = true;
    }
}

void Bus::onTriggerEnter(const engine::Contact& contact) {
    if (contact.otherTag != "RoadGround") return;
    ++groundedParts_;
    isGrounded = true;
}

void Bus::onTriggerExit(const engine::Contact& contact) {
    if (contact.otherTag != "RoadGround") return;
    // With two parts inside, one leaving keeps the bus grounded; the floor of 0 absorbs an exit
    // that had no counted entry.
    groundedParts_ = std::max(0, groundedParts_ - 1);
    isGrounded = groundedParts_ > 0;
}

}  // namespace vorn
