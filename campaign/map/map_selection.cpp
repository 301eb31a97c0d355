// The map's class-wide selection.
#include "campaign/map/map.h"
#include "core/analytics_utils.h"
#include "state/contents_data.h"

namespace vorn {
namespace {

// Analytics reads the city and level of every mini-game event from here.
const bool kSource = [] {
    AnalyticsUtils::setMapSelectionSource(
        [] { return AnalyticsUtils::MapSelection{Map::selectedCity, Map::selectedCityLevel()}; });
    return true;
}();

}  // namespace

int Map::selectedCityLevel() {
    if (selectedCity.empty()) return 0;
    return ContentsData::cities()[selectedCity]["level"].i() - 1;
}

int Map::selectedCityRoad() {
    if (selectedCity.empty()) return 0;
    return ContentsData::cities()[selectedCity]["road"].i();
}

}  // namespace vorn
