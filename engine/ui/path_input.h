#pragma once
// Input aimed at objects named by their path ("Canvas/MessageDialog/insideBgr/buttons/okButton")
// and delivered through the real pointer path: the scripted pointer presses at the centre of
// the object's rectangle on screen, so whatever lies on top there takes it, as for a player.
// The script runner and the screen tests both drive scenes through this. Each call steps
// the frames that the input needs, at the fixed headless frame time.
#include <stdexcept>
#include <string>
#include <string_view>

#include "engine/core/vector.h"

namespace engine {

class GameObject;
class Graphic;
class ScriptedInput;

class PathInput {
public:
    // A step that cannot be done: no object at the path, no rectangle, no such key.
    struct Error : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    struct Tap {
        Vector2 at;
        std::string hit;
    };

    // Drives `script`, which must stay the installed input source while this is used.
    explicit PathInput(ScriptedInput& script) : script_(script) {}

    // Press and release at the object's centre, then 3 frames. `hit` names the topmost
    // graphic there before the press ("" when none).
    Tap tap(std::string_view path);
    // Press on the object, move by (dx, dy) pixels in 8 steps, release; the end point.
    Vector2 drag(std::string_view path, Vector2 by);
    void type(std::string_view text);
    void key(std::string_view name);

    // The active object at the path (any object when `activeOnly` is false).
    static GameObject& find(std::string_view path, bool activeOnly = true);
    // Pixels from the bottom left, after the current layout.
    static Vector2 screenPoint(GameObject& object);
    static std::string pathOf(const GameObject* object);
    static void frames(int count);

private:
    long long nextFrame() const;
    ScriptedInput& script_;
};

}  // namespace engine
