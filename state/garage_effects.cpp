#include "state/garage_effects.h"

#include <string>

#include "state/current_game.h"

namespace vorn {
namespace {

std::string fitted(const char* slot) {
    JsonNode slots = CurrentGame::HQ()["garage"]["bus"]["slots"];
    return slots.HasField(slot) ? slots[slot].str() : std::string();
}

}  // namespace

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
