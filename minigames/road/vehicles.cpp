/*
 * Runs the traffic that surrounds the bus on the road trip. A start routine waits for the game,
 * sets up the level, rival and bus, and after a pause fills each lane with vehicles ahead of the
 * bus. From then on every fixed step sorts each lane by distance and moves one vehicle from its
 * far end to the other, so a handful of vehicles passes for endless traffic. The isPlaying flag
 * gates that work, and the side view empties the lanes until the road starts again. The countdown
 * to the next rival bus is shared by all lanes.
 */
#include "minigames/road/vehicles.h"

#include <algorithm>
#include <cmath>

#include "campaign/map/map.h"
#include "core/startup/vorn_rules.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/reset_registry.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/tween/tweens.h"
#include "models/car.h"
#include "party/menu/settings_dialog.h"
#include "minigames/road/bus.h"
#include "minigames/road/other_vehicle.h"
#include "minigames/road/road_stage.h"
#include "minigames/road/touch_controller.h"
#include "services/road/road_mesh.h"
#include "sound/music.h"
#include "state/contents_data.h"
#include "state/current_game.h"
#include "state/garage_effects.h"
#include "state/scene_names.h"

namespace vorn {

engine::Handle<Vehicles> Vehicles::instance;

namespace {

// Registers at program start a callback that clears the static handle, so a reset leaves no
// pointer to an old trip.
const bool kReset = engine::ResetRegistry::add("Vehicles", [] { Vehicles::instance = {}; });

constexpr engine::Color kCarColors[] = {
    engine::Color::fromBytes(200, 60, 50),  engine::Color::fromBytes(235, 235, 230), engine::Color::fromBytes(40, 45, 55),
    engine::Color::fromBytes(60, 110, 180), engine::Color::fromBytes(225, 185, 60),  engine::Color::fromBytes(120, 125, 130),
};

// A key that is present but holds something other than a number counts as missing and gives the
// fallback.
float number(const JsonNode& level, const char* key, float fallback) {
    return level.HasField(key) && level[key].isNumber() ? level[key].n() : fallback;
}

}  // namespace

VisitLevel VisitLevel::fromContent(int index) {
    VisitLevel level;
    const JsonNode levels = ContentsData::visit()["levels"];
    if (!levels.isArray() || levels.count() == 0) {
        engine::Log::warning("road trip: the content has no \"visit\" levels; playing with the defaults");
        return level;
    }
    // With four levels, index 9 reads record 3 and index -1 reads record 0.
    const JsonNode record = levels[std::clamp(index, 0, levels.count() - 1)];
    level.traffic = static_cast<int>(number(record, "traffic", 3));
    level.minAddDist = number(record, "minAddDist", 35);
    level.maxAddDist = number(record, "maxAddDist", 55);
    level.rivalCount = static_cast<int>(number(record, "rivalCount", 0));
    level.time = number(record, "time", 60);
    level.taptapAddSpeed = number(record, "taptapAddSpeed", 1.4f);
    level.passRivalAddVotes = number(record, "passRivalAddVotes", 5);
    if (level.traffic < Vehicles::kMinTraffic) {
        engine::Log::warning("road trip: \"traffic\" " + std::to_string(level.traffic) + " is below " +
                             std::to_string(Vehicles::kMinTraffic) + " vehicles a lane; using " +
                             std::to_string(Vehicles::kMinTraffic));
        level.traffic = Vehicles::kMinTraffic;
    }
    // gap() draws between the two bounds, so they must be in ascending order: a record with 55 and
    // 35 becomes 35 to 55.
    if (level.maxAddDist < level.minAddDist) std::swap(level.minAddDist, level.maxAddDist);
    return level;
}

void Vehicles::awake() { instance = this; }

void Vehicles::onDestroy() {
    // Only the registered object clears the handle; a newer one that has already taken it over
    // stays registered.
    if (instance.get() == this) instance = {};
}

void Vehicles::start() { startRoutine(begin()); }

engine::Routine Vehicles::begin() {
    co_await engine::WaitUntil{[] { return VornRules::isInitialized; }};
    setUp();
    co_await engine::WaitSeconds{3.0f};
    onStartClick();
}

// Order matters here: the city is settled first because the rival and the level are both looked up
// through Map's selection, and the rival record must be read before its bus is spawned.
void Vehicles::setUp() {
    Music::playSelectedParty();
    if (Map::selectedCity.empty()) Map::selectedCity = CurrentGame::city();
    rivalJson = Map::getRivalChamp(Map::selectedCity, true);
    if (!rivalJson.exists() || !rivalJson["skins"].isArray() || rivalJson["skins"].count() == 0) {
        engine::Log::warning("road trip: the rival party of " + Map::selectedCity +
                             " has no bus skin; its bus keeps the party colour");
    }
    levelJson = VisitLevel::fromContent(Map::selectedCityLevel());
    totalRivals = levelJson.rivalCount;
    minAddDist = levelJson.minAddDist;
    maxAddDist = levelJson.maxAddDist;
    if (bus) {
        bus->law.minSpeed = 15;
        // The garage's engine effect scales the top speed: an effect of 1.2 gives 60.
        bus->law.maxSpeed = GarageEffects::busEngineEffect() * 50;
        bus->law.acceleration = 0.15f;
        bus->law.slowdown = 0.05f;
        bus->law.breakForce = 0.5f;
        if (bus->rivalBus) RoadStage::spawnRivalBus(bus->rivalBus.get(), rivalJson);
        if (bus->policeEscort) {
            RoadStage::spawnEscort(*bus->policeEscort, GarageEffects::guardsCount());
            // Collected once the escort has been spawned, so that fixedUpdate can turn the wheels
            // without searching for them each step.
            escortWheels = RoadStage::wheelsOf(*bus->policeEscort, "teker");
        }
        bus->changePlayMode("prepare");
    }
    if (auto* controller = TouchController::instance.get()) controller->setUp(levelJson);
    engine::Physics::setGravity({0, -30, 0});
    roadDistance = road ? road->length() : 0;
    engine::Log::info("road distance: " + std::to_string(roadDistance));
}

void Vehicles::onStartClick() {
    if (bus) bus->resumeDistance = 30;
    startRoutine(startRoad());
}

float Vehicles::gap() const { return engine::Random::range(minAddDist, maxAddDist); }

// Builds a kinematic body with a separate hull child for the collider. No car model is made here;
// changeCarWithRivalBus finds the hull by its name, so that name must stay.
OtherVehicle* Vehicles::createVehicle(int lane, int row, float d) {
    engine::GameObject* object = engine::GameObject::create("OtherVehicle", &gameObject());
    object->addComponent<engine::Rigidbody>(engine::BodyType::Kinematic);
    engine::GameObject* hull = engine::GameObject::create("hull", object);
    hull->transform().setLocalPosition({0, 0.9f, 0});
    hull->addComponent<engine::BoxCollider>(engine::Vector3{2.0f, 1.6f, 4.6f});
    // Done after the hull is attached, so the collider's object gets the traffic layer along with
    // its parent.
    object->visit([this](engine::GameObject& o) { o.setLayer(trafficLayer); });
    auto* vehicle = object->addComponent<OtherVehicle>();
    vehicle->laneId = lane;
    vehicle->rowId = row;
    vehicle->init(*this, d, RoadRules::laneSpeed(lane), RoadRules::kLanePositions[lane]);
    return vehicle;
}

// Rebuilds all lanes from the bus's current distance; it serves the first start and every return
// from the side view, so the old vehicles are removed first.
engine::Routine Vehicles::startRoad() {
    // Lanes 0 and 1 may bring vehicles back behind the traffic at once; lanes 2 and 3 only after
    // the bus has passed their rearmost vehicle.
    firstCarPassed = {true, true, false, false};
    if (bus) bus->changePlayMode("play");
    for (auto& lane : allVehicles) {
        for (auto& vehicle : lane) {
            if (vehicle) vehicle->selfDestroy();
        }
        lane.clear();
    }
    const float from = bus ? bus->distance : 30.0f;
    for (int i = 0; i < RoadRules::kLaneCount; ++i) {
        float d = from + 30;
        for (int k = 0; k < levelJson.traffic; ++k) {
            // The gap is added before the vehicle is made. With the bus at 30 and gaps of 40 and
            // 50, d starts at 60 and the first two vehicles stand at 100 and 150.
            d += gap();
            allVehicles[i].push_back(createVehicle(i, k, d));
        }
    }
    co_await engine::WaitForEndOfFrame{};
    isPlaying = true;
    if (bus && bus->engineSound) bus->engineSound->play();
}

void Vehicles::fixedUpdate() {
    // The escort's wheels turn 30 degrees a fixed step whether or not the traffic is running.
    for (auto& wheel : escortWheels) {
        if (wheel && wheel->activeInHierarchy()) wheel->transform().rotate({-30, 0, 0});
    }
    if (isPlaying) checkAll();
}

void Vehicles::checkAll() {
    if (!bus) return;
    // isPlaying is tested again before each lane, so the pass stops if it is cleared partway.
    for (int i = 0; i < RoadRules::kLaneCount && isPlaying; ++i) {
        auto& lane = allVehicles[i];
        // Dead and dying vehicles must go before the size test and the sort, which reads every
        // handle. recycle needs three live entries because it looks at lane[2].
        std::erase_if(lane, [](const engine::Handle<OtherVehicle>& v) { return !v || v->gameObject().isDestroying(); });
        if (lane.size() < 3) continue;
        // recycle takes the front of the list as the rearmost vehicle and the back as the
        // frontmost, so it relies on this order.
        std::sort(lane.begin(), lane.end(), [](const auto& a, const auto& b) { return a->distance < b->distance; });
        if (bus->distance > lane.front()->distance) firstCarPassed[i] = true;
        recycle(i);
    }
}

// Keeps the bus between the second and third vehicle of the lane, moving at most one a step. With
// vehicles at 100, 140, 185 and 230 and a gap of 40, a bus at 190 sends the one at 100 to 270,
// while a bus at 120 brings the one at 230 back to 60.
void Vehicles::recycle(int i) {
    auto& lane = allVehicles[i];
    OtherVehicle& rearmost = *lane.front();
    OtherVehicle& frontmost = *lane.back();
    // Clears what the vehicle was doing at its old place, returns it to the lane's own position
    // across the road, and updates its transform last, once the new distance is set.
    auto replace = [this, i](OtherVehicle& v, float d) {
        v.distance = d;
        v.slide = v.avoidSlide = RoadRules::kLanePositions[i];
        v.accident = false;
        v.avoid(false, true);
        v.setTransfom(false);
    };
    if (bus->distance > lane[2]->distance) {
        ++forwardRecyclings_;
        replace(rearmost, frontmost.distance + gap());
        rearmost.loveDecision = false;
        // A rival bus that has been left behind turns back into a car before the countdown decides
        // whether this vehicle becomes the next rival.
        if (rearmost.isRivalBus) changeCarWithRivalBus(rearmost, false);
        // From 30 the countdown takes 31 forward recyclings, in whichever lanes, to fall to -1;
        // the next one makes a rival bus and sets it to 30 again. totalRivals is not reduced here
        // but in onToggleChallangeCam.
        if (totalRivals > 0 && rivalLeft < 0) {
            rivalLeft = 30;
            changeCarWithRivalBus(rearmost, true);
        } else {
            rivalLeft -= 1;
        }
    } else if (bus->distance < lane[1]->distance && firstCarPassed[i]) {
        // If this place is refused below, nothing changes, and a later step draws a new random gap
        // and tries again.
        const float d = rearmost.distance - gap();
        // A vehicle brought back behind the traffic must not land on the bus: its body stands
        // `kEndDistance` ahead of its distance.
        if (d > 0 && std::fabs(d + OtherVehicle::kEndDistance - bus->distance) >= kBusClearance) {
            frontmost.loveDecision = true;
            replace(frontmost, d);
            if (frontmost.isRivalBus) changeCarWithRivalBus(frontmost, false);
        }
    }
}

void Vehicles::changeCarWithRivalBus(OtherVehicle& vehicle, bool toRival) {
    engine::GameObject* holder = vehicle.gameObject().findChild("model");
    if (!holder) holder = engine::GameObject::create("model", &vehicle.gameObject());
    // Removed at once rather than at the end of the frame, so the old model does not share the
    // holder with the new one.
    for (engine::GameObject* old : holder->children()) old->destroyImmediate();
    vehicle.isRivalBus = toRival;
    if (toRival) {
        RoadStage::spawnRivalBus(holder, rivalJson);
        // The collider grows with the model. Both hulls start 0.1 above the ground: 1.4 - 1.3 for
        // the bus, 0.9 - 0.8 for the car.
        vehicle.gameObject().findChild("hull")->getComponent<engine::BoxCollider>()->setSize({2.5f, 2.6f, 11.0f});
        vehicle.gameObject().findChild("hull")->transform().setLocalPosition({0, 1.4f, 0});
    } else {
        models::CarLook look;
        look.body = kCarColors[engine::Random::rangeExclusive(0, static_cast<int>(std::size(kCarColors)))];
        look.style = engine::Random::chance(0.3f) ? models::CarStyle::Suv : models::CarStyle::Sedan;
        models::buildCar(holder, look);
        if (engine::GameObject* hull = vehicle.gameObject().findChild("hull")) {
            hull->getComponent<engine::BoxCollider>()->setSize({2.0f, 1.6f, 4.6f});
            hull->transform().setLocalPosition({0, 0.9f, 0});
        }
    }
}

// While the road is running this uses up one rival and switches to the side view; otherwise it
// rebuilds the road traffic.
void Vehicles::onToggleChallangeCam() {
    if (isPlaying) {
        totalRivals -= 1;
        prepareSideView();
        if (bus) bus->changePlayMode("challange");
    } else {
        isPlaying = true;
        startRoutine(startRoad());
    }
}

void Vehicles::prepareSideView() {
    // Stops every running tween, vote reactions included, before the vehicles those reactions hang
    // on are destroyed.
    engine::Tweens::killAll();
    isPlaying = false;
    for (auto& lane : allVehicles) {
        for (auto& vehicle : lane) {
            if (vehicle) vehicle->selfDestroy();
        }
        lane.clear();
    }
}

void Vehicles::finishSideView() {
    isPlaying = true;
    startRoutine(startRoad());
}

// Without a road the origin is returned, so callers need no check of their own.
engine::Vector3 Vehicles::roadPosition(float d) const {
    if (!road) return {};
    return road->spline().positionAt(RoadRules::roadPosition(d, road->length()));
}

engine::Vector3 Vehicles::roadRight(float d) const {
    if (!road) return engine::Vector3::right();
    return road->spline().rightAt(RoadRules::roadPosition(d, road->length()));
}

// A clean overtaking adds 2 votes and a touch takes 5, so 40 becomes 42 or 35. The counters go up
// even when there is no controller to show the votes.
void Vehicles::love(OtherVehicle& vehicle, bool positive) {
    ++(positive ? overtakes_ : touches_);
    if (auto* controller = TouchController::instance.get()) {
        controller->setVotes(controller->votes() + (positive ? 2.0f : -5.0f));
    }
    // Created on the first reaction and shared by all later ones; only the material differs.
    static const auto heart = engine::Mesh::create(engine::Primitives::sphere(0.6f, 10, 8));
    engine::GameObject* reaction = engine::GameObject::create(positive ? "LoveUp" : "LoveDown", &vehicle.gameObject());
    engine::Material material;
    material.color = positive ? engine::Color::fromBytes(60, 200, 90) : engine::Color::fromBytes(220, 60, 50);
    material.lit = false;
    reaction->addComponent<engine::MeshRenderer>(heart, material);
    reaction->transform().setLocalEulerAngles({45, 0, 0});
    reaction->transform().setLocalPosition({0, 3, 1});
    reaction->transform().setLocalScale({0, 0, 0});
    engine::Tweens::scale(*reaction, 0.7f * 2.0f, 0.5f).setEase(engine::Ease::OutBack);
    // Handles, because the vehicle may be destroyed before the one-second move ends, and the
    // reaction is its child.
    engine::Handle<OtherVehicle> owner(&vehicle);
    engine::Handle<engine::GameObject> self(reaction);
    engine::Tweens::localMove(*reaction, {0, 7, 5}, 1.0f).onComplete([owner, self] {
        if (owner) owner->loving = false;
        if (self) self->destroy();
    });
}

void Vehicles::onPauseClick() { SettingsDialog::show(SceneNames::kMap); }

std::vector<OtherVehicle*> Vehicles::traffic() const {
    // The pointers do not own the vehicles, so they should not be kept beyond immediate use.
    std::vector<OtherVehicle*> all;
    for (const auto& lane : allVehicles) {
        for (const auto& v : lane) {
            if (v && !v->gameObject().isDestroying()) all.push_back(v.get());
        }
    }
    return all;
}

}  // namespace vorn
