#pragma once
// One raw happening from an input source: the desktop's window events, a phone's touch
// screen, or a test script. The input state turns them into per-frame states.
#include <string>
#include <vector>

#include "engine/core/vector.h"
#include "engine/input/key.h"

namespace engine {

enum class MouseButton { Left = 0, Right = 1, Middle = 2 };

struct InputEvent {
    enum class Kind {
        MouseMove, MouseDown, MouseUp, Wheel,
        TouchDown, TouchMove, TouchUp, TouchCancel,
        KeyDown, KeyUp, Text,
        Axis,     // holds `value` on the named axis until set again
        Gravity,  // the device's tilt, as a gravity vector in g
    };
    explicit InputEvent(Kind what) : kind(what) {}

    Kind kind;
    Vector2 position{};  // mouse and touch events; the wheel's delta
    MouseButton button = MouseButton::Left;
    int fingerId = 0;
    Key key = Key::Space;
    std::string text;  // Text: typed characters (UTF-8); Axis: the axis name
    float value = 0.0f;
    Vector3 gravity{};
};

// Something that delivers input events, asked once per frame before the frame's update.
class InputSource {
public:
    virtual ~InputSource() = default;
    virtual void collect(long long frame, std::vector<InputEvent>& out) = 0;
};

}  // namespace engine
