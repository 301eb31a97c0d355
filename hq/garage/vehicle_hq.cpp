#include "hq/garage/vehicle_hq.h"

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "hq/garage/bus_part_resources.h"
#include "hq/garage/bus_try_on.h"
#include "hq/garage/garage_catalogue.h"
#include "models/bus.h"
#include "models/car.h"
#include "party/resource_pictures.h"
#include "state/contents_data.h"
#include "state/current_game.h"

namespace vorn {

namespace {

struct Dressing {
    models::BusLook look;
    // Mount path and the "var" of the part fitted there.
    std::vector<std::pair<std::string, std::string>> named;
};

models::BusLook partyLook() {
    models::BusLook look;
    look.accent = CurrentGame::partyColor();
    look.signText = CurrentGame::partyShortName();
    return look;
}

void paintFromSkinId(models::BusLook& look, int skinId) {
    const auto& skins = CurrentGame::customBusTextures;
    engine::Log::info("customBusTextures: " + std::string(skins.empty() ? "missing" : "ready"));
    if (skinId >= 0 && skinId < static_cast<int>(skins.size())) look.skin = skins[static_cast<std::size_t>(skinId)];
}

Dressing dressing() {
    Dressing d{partyLook(), {}};
    const JsonNode all = GarageCatalogue::categories();
    const JsonNode slots = BusTryOn::shownSlots(GarageCatalogue::vehicleJson()["slots"]);
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        const std::string category(it.key());
        const std::string var = (*it).str();
        const JsonNode categoryJson = all[category];
        if (!categoryJson.isObject()) {
            engine::Log::warning("garage: the bus has a part of \"" + category + "\", which the content no longer has; skipped");
            continue;
        }
        const JsonNode item = GarageCatalogue::findItem(category, categoryJson, var);
        if (!item.exists()) {
            engine::Log::warning("garage: the content no longer has the part \"" + var + "\"; skipped");
            continue;
        }
        const std::string folder = categoryJson["resourceFolder"].str();
        if (item.HasField("prefab")) {
            const std::string path = folder + item["prefab"].str();
            if (const auto part = busPartResource(path)) {
                part->fit(d.look);
                d.named.emplace_back(part->mount, var);
            } else {
                engine::Log::warning("garage: no bus part \"" + path + "\"; skipped");
            }
        } else if (item.HasField("texture")) {
            const std::string path = folder + item["texture"].str();
            if (auto sprite = ResourcePictures::sprite(path)) d.look.skin = sprite->texture;
        } else if (item.HasField("skinId")) {
            paintFromSkinId(d.look, item["skinId"].i());
        }
    }
    return d;
}

}  // namespace

VehicleHq* VehicleHq::spawnBus(engine::GameObject* _parent) {
    engine::GameObject* bus = models::buildBus(_parent, partyLook());
    auto* vehicle = bus->addComponent<VehicleHq>();
    vehicle->itemsRoot = engine::Handle<engine::GameObject>(bus->findChild("Parts"));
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

void VehicleHq::initBus() {
    const Dressing d = dressing();
    models::fitBusParts(gameObject(), d.look);
    if (engine::Material* material = vehicleMaterial()) {
        material->texture = d.look.skin;
        material->color = d.look.body;
    }
    for (const auto& [mount, var] : d.named) {
        engine::GameObject* at = gameObject().findChild(mount);
        if (at && !at->children().empty()) at->children().front()->setName(var);
    }
}

engine::Material* VehicleHq::vehicleMaterial() { return meshRenderer ? &meshRenderer->material : nullptr; }

}  // namespace vorn
