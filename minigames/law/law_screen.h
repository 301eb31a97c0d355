#pragma once
// The scene "Law": the chamber, its camera places and benches, the fight's controls.
namespace vorn {

class LawScreen {
public:
    static void registerScene();
    static void build();
};

}  // namespace vorn
