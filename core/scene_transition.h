#pragma once
// The one way the game changes screens: every running tween stops where it is, time runs
// at normal speed again, and the named scene replaces the current one at the end of the frame.
#include <string>
#include <string_view>

namespace vorn {

class SceneTransition {
public:
    static void load(std::string_view sceneName);
    // The active scene; during the frame of a load still the old one.
    static std::string currentScene();
};

}  // namespace vorn
