#pragma once
// The wide bar at the top middle of a mini-game ("hudHealth"): a track, a fill the game drives,
// and a text over it.
#include <string>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace vorn {

struct TopBar {
    engine::GameObject* bar = nullptr;
    engine::Image* fill = nullptr;
    engine::Text* text = nullptr;
};

TopBar makeTopBar(engine::GameObject& ui, engine::Color fillColour, const std::string& initialText);

}  // namespace vorn
