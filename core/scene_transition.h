#pragma once
// The one way the game changes screens: every running tween stops where it is, time runs
// at normal speed again, and the named scene replaces the current one at the end of the frame.
// Callers name scenes through SceneNames (state/scene_names.h).
#include <string>
#include <string_view>

namespace vorn {

class SceneTransition {
public:
    // An unregistered name is refused with an error line and leaves tweens and time as they are.
    static bool load(std::string_view sceneName);
    // The active scene; during the frame of a load still the old one.
    static std::string currentScene();
};

}  // namespace vorn
