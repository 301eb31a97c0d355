#pragma once
// A character's look as text: its race, the wardrobe recipe worn in each slot, the shared
// colours by name and the body-shape values by name. The avatar system saves and loads
// characters in this form ({"race", "slots", "colors", "dna"}; colours as "RRGGBB").
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/color.h"

namespace services {

struct AvatarRecipe {
    std::string race;
    std::map<std::string, std::string> slots;
    std::map<std::string, engine::Color> colors;
    std::map<std::string, float> dna;

    bool isFemale() const;
    // Null, with the reason in `error`, for a text that is not a recipe.
    static std::optional<AvatarRecipe> parse(std::string_view text, std::string* error = nullptr);
    std::string toText() const;
};

// "3A2A1A" or "#3A2A1A"; empty for anything else.
std::optional<engine::Color> colorFromHex(std::string_view hex);
std::string colorToHex(engine::Color color);

}  // namespace services
