#pragma once
// Builds the customisation screen on the screen frame: the lit stage with the leader's
// place and the background name, the left panels of each menu, the party preview, the
// colour strips and the row of buttons at the bottom right.
#include <string>

#include "engine/core/game_object.h"

namespace vorn {

class CustomizeLayout {
public:
    // The buy button's height when a locked leader is shown.
    static constexpr float kBuyButtonY = 150;
    // The top of the category bar below the name row, without the class bar.
    static constexpr float kPropertiesTop = 124;

    static void build();
    // An empty strip of a colour table, hidden behind the leader panel.
    static engine::GameObject* colorStrip(engine::GameObject& holder, const std::string& table);
    // The cells of the detail grid for the kind of category shown.
    static void setDetailCells(engine::GameObject& content, float width, float height, int columns);
};

}  // namespace vorn
