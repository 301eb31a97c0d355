/*
 * Holds a timeline of input events and hands over those that are due each time the input state
 * asks. The builder methods wrap their arguments in an InputEvent and pass it to add, which keeps
 * the undelivered part sorted by frame; collect then only has to walk forward. They return the
 * script itself, so calls can be chained. Delivered events stay in the queue behind next_.
 */
#include "engine/input/scripted_input.h"

#include <algorithm>

namespace engine {

// The search starts at next_, so an event for a frame already passed lands among the undelivered
// ones instead of behind the cursor, where it would be skipped. With frames 5, 5, 8 waiting, a new
// 5 goes just before the 8.
ScriptedInput& ScriptedInput::add(long long frame, InputEvent event) {
    // Insert after every event of the same or an earlier frame, so order within a frame holds.
    const auto at = std::upper_bound(queued_.begin() + static_cast<long>(next_), queued_.end(), frame,
                                     [](long long f, const Timed& t) { return f < t.frame; });
    queued_.insert(at, Timed{frame, std::move(event)});
    return *this;
}

ScriptedInput& ScriptedInput::move(long long frame, Vector2 position) {
    InputEvent e{InputEvent::Kind::MouseMove};
    e.position = position;
    return add(frame, e);
}

ScriptedInput& ScriptedInput::press(long long frame, Vector2 position, MouseButton button) {
    // Queued first, so within the frame the pointer arrives before the button changes.
    move(frame, position);
    InputEvent e{InputEvent::Kind::MouseDown};
    e.position = position;
    e.button = button;
    return add(frame, e);
}

ScriptedInput& ScriptedInput::release(long long frame, Vector2 position, MouseButton button) {
    move(frame, position);
    InputEvent e{InputEvent::Kind::MouseUp};
    e.position = position;
    e.button = button;
    return add(frame, e);
}

ScriptedInput& ScriptedInput::click(long long frame, Vector2 position, MouseButton button) {
    press(frame, position, button);
    // The release gets its own frame, so the button reads as held on `frame` and as released on
    // the next.
    return release(frame + 1, position, button);
}

ScriptedInput& ScriptedInput::scroll(long long frame, Vector2 delta) {
    InputEvent e{InputEvent::Kind::Wheel};
    // A wheel event carries its delta in the position field.
    e.position = delta;
    return add(frame, e);
}

ScriptedInput& ScriptedInput::touchBegin(long long frame, int fingerId, Vector2 position) {
    InputEvent e{InputEvent::Kind::TouchDown};
    e.fingerId = fingerId;
    e.position = position;
    return add(frame, e);
}

ScriptedInput& ScriptedInput::touchMove(long long frame, int fingerId, Vector2 position) {
    InputEvent e{InputEvent::Kind::TouchMove};
    e.fingerId = fingerId;
    e.position = position;
    return add(frame, e);
}

// Carries no position: the finger ends where its last begin or move left it.
ScriptedInput& ScriptedInput::touchEnd(long long frame, int fingerId) {
    InputEvent e{InputEvent::Kind::TouchUp};
    e.fingerId = fingerId;
    return add(frame, e);
}

ScriptedInput& ScriptedInput::touchCancel(long long frame, int fingerId) {
    InputEvent e{InputEvent::Kind::TouchCancel};
    e.fingerId = fingerId;
    return add(frame, e);
}

ScriptedInput& ScriptedInput::tap(long long frame, Vector2 position, int fingerId) {
    touchBegin(frame, fingerId, position);
    return touchEnd(frame + 1, fingerId);
}

// The key stays held until a keyUp for it is applied; keyPress queues both, one frame apart.
ScriptedInput& ScriptedInput::keyDown(long long frame, Key key) {
    InputEvent e{InputEvent::Kind::KeyDown};
    e.key = key;
    return add(frame, e);
}

ScriptedInput& ScriptedInput::keyUp(long long frame, Key key) {
    InputEvent e{InputEvent::Kind::KeyUp};
    e.key = key;
    return add(frame, e);
}

ScriptedInput& ScriptedInput::keyPress(long long frame, Key key) {
    keyDown(frame, key);
    return keyUp(frame + 1, key);
}

ScriptedInput& ScriptedInput::type(long long frame, std::string text) {
    InputEvent e{InputEvent::Kind::Text};
    e.text = std::move(text);
    return add(frame, e);
}

// The value lasts beyond `frame`, until another event sets the same axis; the input state clamps
// it to -1 to 1.
ScriptedInput& ScriptedInput::axis(long long frame, std::string name, float value) {
    InputEvent e{InputEvent::Kind::Axis};
    e.text = std::move(name);
    e.value = value;
    return add(frame, e);
}

ScriptedInput& ScriptedInput::tilt(long long frame, Vector3 gravity) {
    InputEvent e{InputEvent::Kind::Gravity};
    e.gravity = gravity;
    return add(frame, e);
}

void ScriptedInput::collect(long long frame, std::vector<InputEvent>& out) {
    // The test is <= and not ==, so events of skipped frames are still delivered, oldest first.
    // They are appended, which leaves what the caller already put in `out` ahead of them.
    while (next_ < queued_.size() && queued_[next_].frame <= frame) {
        out.push_back(queued_[next_].event);
        ++next_;
    }
}

}  // namespace engine
