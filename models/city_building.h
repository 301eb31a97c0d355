#pragma once
// The public buildings of a town square, and the party office, each recognisable from afar:
// "park" (lawn, trees, fountain), "library" (columns under a pediment), "clinic" and "hospital"
// (white blocks with a cross), "market" (striped stalls), "school" (a long block with a clock
// tower), "culture" (a domed hall), "stadium" (stands round a pitch), "factory" (saw-tooth halls
// and chimneys), "university" (a tower between wings) and "office" (the party's local office).
// A higher level adds floors, wings or trees; the party's colour is on roofs, awnings and
// signs. The model stands on its origin, faces +z and fits a footprint of `footprint` metres;
// an unknown name gives a plain block.
#include <string>

#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace models {

struct CityBuildingLook {
    std::string name;
    int level = 0;
    engine::Color party{0.8f, 0.15f, 0.15f};
    float footprint = 10.0f;
};

// The kinds buildCityBuilding draws as themselves.
bool isKnownCityBuilding(const std::string& name);

engine::GameObject* buildCityBuilding(engine::GameObject* parent, const CityBuildingLook& look);

}  // namespace models
