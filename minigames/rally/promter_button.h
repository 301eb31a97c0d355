#pragma once
// One of the ten answer buttons under the teleprompter, showing one of the rally's icons.
#include <array>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"
#include "engine/ui/image.h"

namespace vorn {

class PromterButton : public engine::Component {
public:
    static constexpr int kNormal = 0;
    static constexpr int kWrong = 1;
    static constexpr int kRight = 2;

    int originalItemId = -1;  // the ideology id of its icon
    int itemId = -1;          // its place in the row, the index of its icon among the selected
    engine::Handle<engine::Image> background;
    engine::Handle<engine::Image> insideImage;
    // Normal (green for the party's own ideology), wrong, right.
    std::array<engine::Color, 3> bgrSprites{};

    void onClick();
    // Shows right or wrong for half a second; the set ends once every icon is answered.
    void setSprite(bool right);
    void showBackground(int index);
    // The floating "%x.xx" a wrong answer costs, rising from the button.
    void showLoss(float percent);

private:
    engine::Routine feedback(bool right);
};

}  // namespace vorn
