/*
 * Reads the bus parts and the convoy counts from the active game's "HQ" on each call and keeps no
 * copy, so a change in the document shows at the next call. The effects are plain factors, where 1
 * changes nothing.
 */
#include "state/garage_effects.h"

#include <string>
#include <string_view>

#include "state/current_game.h"

namespace vorn {
namespace {

// An empty slot gives an empty string, which matches no part name, so the effect falls through to
// 1.
std::string fitted(const char* slot) {
    JsonNode slots = CurrentGame::HQ()["garage"]["bus"]["slots"];
    return slots.HasField(slot) ? slots[slot].str() : std::string();
}

JsonNode garage() { return CurrentGame::HQ()["garage"]; }

int convoyCount(std::string_view part) { return garage().SetGetField(part).SetGetField("count", 0).i(); }

}  // namespace

int GarageEffects::busCount() { return convoyCount("bus"); }
int GarageEffects::policeCount() { return convoyCount("police"); }
int GarageEffects::guardsCount() { return convoyCount("guards"); }

// policeCount() comes first because it creates a missing "count" as 0. With 2 escorts 1 is left;
// at 0 nothing is written.
void GarageEffects::usePolice() {
    const int count = policeCount();
    if (count > 0) garage()["police"]["count"] = count - 1;
}

float GarageEffects::busEngineEffect() {
    const std::string engine = fitted("engine");
    if (engine == "bus.engine2") return 1.1f;
    if (engine == "bus.engine3") return 1.2f;
    return 1.0f;
}

float GarageEffects::busMusicSystemEffect() {
    const std::string music = fitted("music");
    if (music == "bus.music2") return 1.02f;
    if (music == "bus.music3") return 1.04f;
    return 1.0f;
}

}  // namespace vorn
