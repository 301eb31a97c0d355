#pragma once
// The scene "Map": the relief of the 81 provinces over the sea on the layer "mapBgr", the
// camera rig, the view tabs, the right panel, the party list and the national button, on the
// screen frame.
namespace vorn {

class MapScreen {
public:
    static void registerScene();
    // Builds the scene into the active one (the registered builder).
    static void build();
};

}  // namespace vorn
