#pragma once
// A road screen's layout as data: the control points of a closed road and its cross-section.
// Layouts live in the content as "roads/<scene name>" ("roads/Road3").
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector.h"

namespace services {

struct RoadLayout {
    std::string name;
    std::vector<engine::Vector3> controlPoints;
    float roadWidth = 16.0f;      // the drivable surface, edge to edge, up to the barriers
    float barrierOffset = 8.0f;   // from the centre line to each side barrier
    float barrierHeight = 1.2f;
    float pointSpacing = 2.0f;    // road units between two centre-line points
    // Painted lines between the four lanes, as offsets from the centre line (right positive).
    std::vector<float> laneLines{-3.5f, 0.0f, 3.5f};
    // How far along this road the next city's limit lies, when the layout says.
    std::optional<float> cityDistance;

    // Null, with a reason in `error`, for a text that is not a usable layout.
    static std::optional<RoadLayout> parse(std::string_view json, std::string* error = nullptr);
    // The layout of a road scene ("Road3") from the resources; null with an error line.
    static std::optional<RoadLayout> load(std::string_view sceneName);
};

}  // namespace services
