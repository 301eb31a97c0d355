#pragma once
// The bus parts by resource name: a garage item's "prefab" under its category's
// "resourceFolder" ("Vehicles/Bus/Engines/engine2") names one of the bus's parts and the mount
// it goes on.
#include <optional>
#include <string_view>

#include "models/bus.h"

namespace models {

struct BusPartResource {
    // The mount below the bus ("Parts/Engine", "Parts/Music", "Parts/Roof").
    const char* mount;
    // Puts the part into the look the bus is built with.
    void (*fit)(BusLook& look);
};

// Empty for a path that names no bus part.
std::optional<BusPartResource> busPartResource(std::string_view path);

}  // namespace models
