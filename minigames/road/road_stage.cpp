/*
 * Puts the trip's vehicles together from the model builders. The party's bus comes ready from
 * PartyBus, the rival's look is read from JSON with the defaults kept for whatever is absent, and
 * the wheel search gives callers handles to spin the wheels themselves.
 */
#include "minigames/road/road_stage.h"

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "models/bus.h"
#include "models/car.h"
#include "party/resource_pictures.h"
#include "ui/party_bus.h"

namespace vorn {

engine::GameObject* RoadStage::spawnBus(engine::GameObject* parent) { return PartyBus::spawn(parent); }

engine::GameObject* RoadStage::spawnRivalBus(engine::GameObject* parent, const JsonNode& rival) {
    models::BusLook look;
    if (rival.exists() && rival.HasField("color")) look.body = look.accent = rival["color"].color();
    if (rival.exists() && rival.HasField("shortName")) look.signText = rival["shortName"].str();
    const JsonNode skins = rival.exists() ? rival["skins"] : JsonNode();
    if (skins.isArray() && skins.count() > 0 && skins[0].HasField("texture")) {
        const std::string path = "party-bus-skins/" + skins[0]["texture"].str();
        if (!engine::Resources::isValidPath(path)) {
            engine::Log::warning("road trip: the rival bus skin \"" + path + "\" is no resource name; not loaded");
        } else if (auto sprite = ResourcePictures::sprite(path)) {
            look.skin = sprite->texture;
            // Once a livery is found the body turns white while the accent keeps the rival's
            // colour; without one the body keeps that colour too.
            look.body = engine::Color::white();
        }
    }
    engine::GameObject* bus = models::buildBus(parent, look);
    bus->setName("RivalBusModel");
    return bus;
}

void RoadStage::spawnEscort(engine::GameObject& parent, int guards) {
    engine::GameObject* police = models::buildPoliceCar(&parent);
    police->transform().setLocalPosition({0, 0, 0});
    for (int k = 0; k < guards; ++k) {
        engine::GameObject* guard = models::buildGuardCar(&parent);
        // Guards line up along -z: three of them stand at -6, -12 and -18.
        guard->transform().setLocalPosition({0, 0, -6.0f * static_cast<float>(k + 1)});
    }
}

std::vector<engine::Handle<engine::GameObject>> RoadStage::wheelsOf(engine::GameObject& model, std::string_view part) {
    std::vector<engine::Handle<engine::GameObject>> wheels;
    model.visit([&](engine::GameObject& o) {
        // Case-sensitive substring match: "tire" also finds "tire_2", and an empty part would
        // match every object visited.
        if (o.name().find(part) != std::string::npos) wheels.emplace_back(&o);
    });
    return wheels;
}

}  // namespace vorn
