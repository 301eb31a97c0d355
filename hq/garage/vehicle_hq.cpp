/*
 * Builds the convoy's vehicles and puts a VehicleHq on the root object of each. Only the bus gets
 * its handles filled and its parts fitted; the police and guard cars come back with both handles
 * empty, so vehicleMaterial() gives null for them.
 */
#include "hq/garage/vehicle_hq.h"

#include "engine/core/game_object.h"
#include "hq/garage/bus_try_on.h"
#include "models/bus.h"
#include "models/car.h"
#include "ui/garage_catalogue.h"
#include "ui/party_bus.h"

namespace vorn {

VehicleHq* VehicleHq::spawnBus(engine::GameObject* _parent) {
    engine::GameObject* bus = PartyBus::build(_parent);
    auto* vehicle = bus->addComponent<VehicleHq>();
    vehicle->itemsRoot = engine::Handle<engine::GameObject>(bus->findChild("Parts"));
    // A bus model without a "Body" child leaves meshRenderer empty, which vehicleMaterial() then
    // answers with null.
    if (engine::GameObject* body = bus->findChild("Body")) {
        vehicle->meshRenderer = engine::Handle<engine::MeshRenderer>(body->getComponent<engine::MeshRenderer>());
    }
    vehicle->initBus();
    return vehicle;
}

VehicleHq* VehicleHq::spawnPolice(engine::GameObject* _parent) {
    return models::buildPoliceCar(_parent)->addComponent<VehicleHq>();
}

VehicleHq* VehicleHq::spawnGuardCar(engine::GameObject* _parent) {
    return models::buildGuardCar(_parent)->addComponent<VehicleHq>();
}

void VehicleHq::initBus() { PartyBus::dress(gameObject(), BusTryOn::shownSlots(GarageCatalogue::vehicleJson()["slots"])); }

engine::Material* VehicleHq::vehicleMaterial() { return meshRenderer ? &meshRenderer->material : nullptr; }

}  // namespace vorn
