#pragma once
// The scene "ElectionProcess": a news studio with two anchors at their desk before a wall
// screen that shows the relief of the provinces, the featured city's panel, the national
// ballot-box bar, the ticker and the studio/map and finish buttons, on the screen frame.
namespace vorn {

class ElectionProcessScreen {
public:
    static void registerScene();
    static void build();
};

}  // namespace vorn
