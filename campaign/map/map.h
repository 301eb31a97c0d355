#pragma once
// The national map screen, and what it shares with the city screen, the action dialogs and
// every mini-game: the city the player acts on and the one-retry token of the action in
// progress. Both outlive the map scene.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace vorn {

class Map : public engine::Component {
public:
    // The live map screen, or none.
    static inline engine::Handle<Map> instance;
    // Upper-case city key of the game document's map; empty is the national view.
    static inline std::string selectedCity;
    // The running action may still offer its single video retry.
    static inline bool canMiniGameRevive = true;

    // 0 in the national view, else the map document's city "level" minus 1; mini-games pick
    // their level with it.
    static int selectedCityLevel();
    // The map document's "road" number of the selected city (the road-trip scene number).
    static int selectedCityRoad();
    // Analytics reads the city and level of every mini-game event from the selection.
    static void installAnalyticsSource();
};

}  // namespace vorn
