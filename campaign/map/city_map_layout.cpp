/*
 * Works out positions on a province relative to its centre and filters the right panel's menu
 * entries. Both positions start from the province geometry, looked up by the province's name.
 */
#include "campaign/map/city_map_layout.h"

#include <array>
#include <set>

#include "campaign/map/province_geometry.h"
#include "engine/core/log.h"
#include "state/contents_data.h"

namespace vorn {
namespace {

// An entry whose action is not listed here is dropped from the menu, so a new action has to be
// added to this list as well.
constexpr std::array<const char*, 6> kActions{"allSurvey", "survey", "showCity", "cityEvents", "addPartyOffice", "gotoCity"};

void tellOnce(const std::string& line) {
    static std::set<std::string> told;
    // insert reports true just for a line not seen before, so repeated panel refreshes do not
    // repeat the warning.
    if (told.insert(line).second) engine::Log::warning(line);
}

}  // namespace

bool CityMapLayout::knownAction(const std::string& action) {
    for (const char* known : kActions) {
        if (action == known) return true;
    }
    return false;
}

std::vector<JsonNode> CityMapLayout::menuEntries() {
    std::vector<JsonNode> entries;
    for (const JsonNode& entry : ContentsData::jsonMap()["mapMenu"]) {
        if (entry.HasField("action") && !knownAction(entry["action"].str())) {
            tellOnce("Map: the mapMenu entry " + entry["title"].str() + " has the unknown action \"" +
                     entry["action"].str() + "\"; skipped");
            continue;
        }
        entries.push_back(entry);
    }
    return entries;
}

engine::Vector3 CityMapLayout::labelOffset(const std::string& city) {
    const auto& shapes = ProvinceGeometry::get().provinces;
    auto found = shapes.find(city);
    // An unknown province gets its label over the centre.
    if (found == shapes.end()) return {0, ProvinceGeometry::kHeight + 0.02f, 0};
    // The map's flat y becomes the scene's z: a label at (3, 5) with the centre at (2, 4.5) gives
    // x 1 and z 0.5. The extra 0.02 lifts the text off the top face.
    const engine::Vector2 at = found->second.label - found->second.centre;
    return {at.x, ProvinceGeometry::kHeight + 0.02f, at.y};
}

engine::Vector3 CityMapLayout::leaderOffset(const engine::GameObject& node) {
    engine::Vector3 at = labelOffset(node.name());
    at.y = ProvinceGeometry::kHeight;
    at.z -= 0.35f;
    return at;
}

}  // namespace vorn
