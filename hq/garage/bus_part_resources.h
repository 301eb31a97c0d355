#pragma once
// The garage's part resources: a part item's "prefab" under its category's "resourceFolder"
// ("Vehicles/Bus/Engines/engine2") names one of the model library's bus parts and the mount
// of the bus it goes on.
#include <optional>
#include <string_view>

#include "models/bus.h"

namespace vorn {

struct BusPartResource {
    // The mount below the bus ("Parts/Engine", "Parts/Music", "Parts/Roof").
    const char* mount;
    // Puts the part into the look the bus is built with.
    void (*fit)(models::BusLook& look);
};

// Empty for a path that names no bus part.
std::optional<BusPartResource> busPartResource(std::string_view path);

}  // namespace vorn
