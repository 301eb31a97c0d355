/*
 * Turns the JSON text of a road into a layout, either directly or after fetching it from the
 * resources. Parsing stops at the first bad field and passes back a reason, which the loading path
 * logs together with the resource path. Only the control points are required; the numeric sizes
 * and lane lines keep the struct's defaults when their keys are absent.
 */
#include "services/road/road_layout.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace services {

namespace {

// Returns false so that a check can report and leave in one statement. The caller may pass no
// place for the reason.
bool fail(std::string* error, std::string reason) {
    if (error) *error = std::move(reason);
    return false;
}

// A missing key counts as success and leaves `out` alone, which is how defaults survive. A value
// such as 0 or -2 has already been stored when it is refused, so the caller must drop the layout
// on failure, as parse does.
bool readNumber(const nlohmann::json& doc, const char* key, float& out, std::string* error) {
    if (!doc.contains(key)) return true;
    if (!doc[key].is_number()) return fail(error, std::string("\"") + key + "\" is not a number");
    out = doc[key].get<float>();
    if (!(out > 0.0f)) return fail(error, std::string("\"") + key + "\" must be above 0");
    return true;
}

}  // namespace

std::optional<RoadLayout> RoadLayout::parse(std::string_view json, std::string* error) {
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        fail(error, "not a JSON object");
        return std::nullopt;
    }
    RoadLayout layout;
    layout.name = doc.value("name", "");
    if (!readNumber(doc, "roadWidth", layout.roadWidth, error) ||
        !readNumber(doc, "barrierOffset", layout.barrierOffset, error) ||
        !readNumber(doc, "barrierHeight", layout.barrierHeight, error) ||
        !readNumber(doc, "pointSpacing", layout.pointSpacing, error)) {
        return std::nullopt;
    }
    if (doc.contains("cityDistance")) {
        // Read into a local first, so the optional stays unset unless the key is there and its
        // value is valid.
        float distance = 0;
        if (!readNumber(doc, "cityDistance", distance, error)) return std::nullopt;
        layout.cityDistance = distance;
    }
    if (const auto lines = doc.find("laneLines"); lines != doc.end()) {
        if (!lines->is_array()) {
            fail(error, "\"laneLines\" is not a list");
            return std::nullopt;
        }
        // A list replaces the default lines rather than adding to them: [] means no painted lines,
        // while leaving the key out keeps all three. Zero and negative offsets are valid here, so
        // readNumber's check is not used.
        layout.laneLines.clear();
        for (const auto& line : *lines) {
            if (!line.is_number()) {
                fail(error, "a lane line is not a number");
                return std::nullopt;
            }
            layout.laneLines.push_back(line.get<float>());
        }
    }
    const auto points = doc.find("controlPoints");
    if (points == doc.end() || !points->is_array()) {
        fail(error, "\"controlPoints\" is missing");
        return std::nullopt;
    }
    for (const auto& point : *points) {
        // The size is checked before the elements are indexed. [10, 0, -5] passes, [10, -5] does
        // not.
        if (!point.is_array() || point.size() != 3 || !point[0].is_number() || !point[1].is_number() ||
            !point[2].is_number()) {
            fail(error, "a control point is not three numbers");
            return std::nullopt;
        }
        layout.controlPoints.push_back({point[0].get<float>(), point[1].get<float>(), point[2].get<float>()});
    }
    // A closed curve needs at least a triangle of points.
    if (layout.controlPoints.size() < 3) {
        // RoadSpline would produce no points at all from so few.
        fail(error, "a closed road needs at least three control points");
        return std::nullopt;
    }
    return layout;
}

std::optional<RoadLayout> RoadLayout::load(std::string_view sceneName) {
    const std::string path = "roads/" + std::string(sceneName);
    const auto text = engine::Resources::loadText(path);
    if (!text) {
        engine::Log::error("road layout not found: " + path);
        return std::nullopt;
    }
    std::string error;
    auto layout = parse(*text, &error);
    if (!layout) engine::Log::error("road layout " + path + " unusable: " + error);
    return layout;
}

}  // namespace services
