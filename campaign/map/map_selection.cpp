// The map's class-wide selection.
#include "campaign/map/map.h"
#include "core/analytics_utils.h"
#include "engine/core/reset_registry.h"
#include "state/contents_data.h"

namespace vorn {
namespace {

// The constant exists so that its initialiser registers the reset at program start. Without the
// reset, a selected city would outlive it.
[[maybe_unused]] const bool kReset = engine::ResetRegistry::add("Map", [] {
    Map::instance = {};
    Map::selectedCity.clear();
    Map::canMiniGameRevive = true;
});

}  // namespace

// Levels are stored from 1 but returned from 0: a stored 3 gives 2. No selection also gives 0.
int Map::selectedCityLevel() {
    if (selectedCity.empty()) return 0;
    return ContentsData::cities()[selectedCity]["level"].i() - 1;
}

int Map::selectedCityRoad() {
    if (selectedCity.empty()) return 0;
    return ContentsData::cities()[selectedCity]["road"].i();
}

// The selection is read at each call, not captured here.
void Map::installAnalyticsSource() {
    AnalyticsUtils::setMapSelectionSource([] { return AnalyticsUtils::MapSelection{selectedCity, selectedCityLevel()}; });
}

}  // namespace vorn
