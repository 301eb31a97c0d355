/*
 * Builds the party's bus and dresses it from garage slots in two stages. The slots are first
 * resolved against the catalogue into a look and a list of mounts with part names; only then is
 * the bus changed, by fitting the look, setting the body's material and renaming the fitted
 * objects. Colour and sign come from CurrentGame, so the party must be set there before a bus is
 * built or dressed.
 */
#include "ui/party_bus.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh_renderer.h"
#include "models/bus.h"
#include "models/bus_part_resources.h"
#include "party/resource_pictures.h"
#include "state/current_game.h"
#include "ui/garage_catalogue.h"

namespace vorn {

namespace {

// Collected before the bus is touched. The names are kept apart from the look because they can be
// applied only once the parts have been fitted.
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
    // The id is an index into the loaded textures. A negative or too large one leaves the look's
    // skin as it was.
    if (skinId >= 0 && skinId < static_cast<int>(skins.size())) look.skin = skins[static_cast<std::size_t>(skinId)];
}

Dressing dressing(const JsonNode& slots) {
    Dressing d{partyLook(), {}};
    // Without a slots object the result is the plain party look, and dress still applies it.
    if (!slots.isObject()) return d;
    const JsonNode all = GarageCatalogue::categories();
    for (auto it = slots.begin(); it != slots.end(); ++it) {
        const std::string category(it.key());
        // The slot's key is the category and its value the chosen item's "var".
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
        // The first key found decides, in the order prefab, texture, skinId; an item with a prefab
        // has its other two ignored. Texture and skinId both write the skin, so the later slot in
        // iteration order wins.
        if (item.HasField("prefab")) {
            const std::string path = folder + item["prefab"].str();
            if (const auto part = models::busPartResource(path)) {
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

engine::GameObject* PartyBus::build(engine::GameObject* parent) { return models::buildBus(parent, partyLook()); }

engine::GameObject* PartyBus::spawn(engine::GameObject* parent) {
    engine::GameObject* bus = build(parent);
    dress(*bus, GarageCatalogue::vehicleJson()["slots"]);
    return bus;
}

void PartyBus::dress(engine::GameObject& bus, const JsonNode& slots) {
    const Dressing d = dressing(slots);
    models::fitBusParts(bus, d.look);
    if (engine::GameObject* body = bus.findChild("Body")) {
        if (auto* renderer = body->getComponent<engine::MeshRenderer>()) {
            // Written even when no slot chose a skin, so dressing a bus again replaces what its
            // body wore before.
            renderer->material.texture = d.look.skin;
            renderer->material.color = d.look.body;
        }
    }
    for (const auto& [mount, var] : d.named) {
        engine::GameObject* at = bus.findChild(mount);
        // Must follow fitBusParts: the mount's first child is taken to be the part fitted there. A
        // mount that is missing or empty is passed over.
        if (at && !at->children().empty()) at->children().front()->setName(var);
    }
}

}  // namespace vorn
