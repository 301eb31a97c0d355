#pragma once
// The input state of the current frame, fed once per frame from the installed source.
// "Down" and "up" hold for the one frame in which a button, key or finger changed; "held"
// while it stays pressed. A press and release arriving in one frame are seen on two frames.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/vector.h"
#include "engine/input/input_event.h"
#include "engine/input/key.h"

namespace engine {

class ScriptedInput;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

struct Touch {
    int fingerId = 0;
    Vector2 position{};
    Vector2 deltaPosition{};
    TouchPhase phase = TouchPhase::Began;
};

// The first touch, or else the mouse's left button.
struct Pointer {
    bool present = false;  // a finger is on the screen, or there is a mouse
    int fingerId = -1;     // -1 for the mouse
    Vector2 position{};
    bool down = false;
    bool held = false;
    bool up = false;
};

class Input {
public:
    // Replaces the source (null: none). The state starts afresh.
    static void setSource(std::unique_ptr<InputSource> source);
    // Installs a fresh scripted source and returns it.
    static ScriptedInput& useScript();

    static Vector2 mousePosition();
    static Vector2 mouseScrollDelta();
    static bool getMouseButtonDown(MouseButton button = MouseButton::Left);
    static bool getMouseButton(MouseButton button = MouseButton::Left);
    static bool getMouseButtonUp(MouseButton button = MouseButton::Left);

    static int touchCount();
    static const std::vector<Touch>& touches();
    static const Touch* touch(int index);

    static bool getKeyDown(Key key);
    static bool getKey(Key key);
    static bool getKeyUp(Key key);
    // Characters typed during this frame.
    static const std::string& inputString();

    // "Horizontal" (arrows, A/D), "Vertical" (arrows, W/S), "Mouse ScrollWheel"; a value a
    // source set on an axis wins over the keys. From -1 to 1; unknown names read 0.
    static float getAxis(std::string_view name);
    // The tilt of the device as a gravity vector (zero without a sensor).
    static Vector3 acceleration();

    static Pointer primaryPointer();

    // Used by the frame loop; public for tools that step input by hand.
    static void beginFrame(long long frame);
};

}  // namespace engine
