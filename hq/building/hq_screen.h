#pragma once
// The scene "HQ": the building on its street with the garage below ground, the camera rig,
// the frame and the headquarters' own menus.
namespace vorn {

class HQScreen {
public:
    static void registerScene();
    // Builds the scene into the scene being built (the registered builder).
    static void build();
};

}  // namespace vorn
