/*
 * Turns a resource path into the mount it belongs to and a function that writes the matching
 * choice into a BusLook. Nothing is built here: the caller runs `fit` on its look, and the part
 * appears once that look goes to buildBus or fitBusParts.
 */
#include "models/bus_part_resources.h"

#include <map>
#include <string>

namespace models {

std::optional<BusPartResource> busPartResource(std::string_view path) {
    // Built on the first call and kept. std::less<> lets find compare the string_view with the
    // keys without making a std::string.
    static const std::map<std::string, BusPartResource, std::less<>> table{
        {"Vehicles/Bus/Engines/engine1", {"Parts/Engine", [](BusLook& l) { l.engine = BusEngine::Standard; }}},
        {"Vehicles/Bus/Engines/engine2", {"Parts/Engine", [](BusLook& l) { l.engine = BusEngine::Strong; }}},
        {"Vehicles/Bus/Engines/engine3", {"Parts/Engine", [](BusLook& l) { l.engine = BusEngine::Racing; }}},
        {"Vehicles/Bus/Music/speaker1", {"Parts/Music", [](BusLook& l) { l.music = BusMusic::Horns; }}},
        {"Vehicles/Bus/Music/speaker2", {"Parts/Music", [](BusLook& l) { l.music = BusMusic::DoubleHorns; }}},
        {"Vehicles/Bus/Music/speaker3", {"Parts/Music", [](BusLook& l) { l.music = BusMusic::SpeakerStack; }}},
        {"Vehicles/Bus/Roof/none", {"Parts/Roof", [](BusLook& l) { l.roof = BusRoof::Bare; }}},
        {"Vehicles/Bus/Roof/flags", {"Parts/Roof", [](BusLook& l) { l.roof = BusRoof::Flags; }}},
        {"Vehicles/Bus/Roof/stage", {"Parts/Roof", [](BusLook& l) { l.roof = BusRoof::Stage; }}},
    };
    const auto it = table.find(path);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

}  // namespace models
