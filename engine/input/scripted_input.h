#pragma once
// Input from a script: tests and automation queue events, each applying on a given frame
// (Time::frameCount() of the frame that should see it). Events for a frame already passed
// apply on the next frame.
//
//   auto& script = engine::Input::useScript();
//   script.tap(Time::frameCount() + 1, {100, 200});
#include <string>
#include <vector>

#include "engine/input/input_event.h"

namespace engine {

class ScriptedInput : public InputSource {
public:
    ScriptedInput& move(long long frame, Vector2 position);
    // Moves the mouse there, then presses (or releases) the button.
    ScriptedInput& press(long long frame, Vector2 position, MouseButton button = MouseButton::Left);
    ScriptedInput& release(long long frame, Vector2 position, MouseButton button = MouseButton::Left);
    // Press on `frame`, release on the next one.
    ScriptedInput& click(long long frame, Vector2 position, MouseButton button = MouseButton::Left);
    ScriptedInput& scroll(long long frame, Vector2 delta);

    ScriptedInput& touchBegin(long long frame, int fingerId, Vector2 position);
    ScriptedInput& touchMove(long long frame, int fingerId, Vector2 position);
    ScriptedInput& touchEnd(long long frame, int fingerId);
    ScriptedInput& touchCancel(long long frame, int fingerId);
    // A finger down on `frame` and up on the next one.
    ScriptedInput& tap(long long frame, Vector2 position, int fingerId = 0);

    ScriptedInput& keyDown(long long frame, Key key);
    ScriptedInput& keyUp(long long frame, Key key);
    ScriptedInput& keyPress(long long frame, Key key);
    ScriptedInput& type(long long frame, std::string text);
    ScriptedInput& axis(long long frame, std::string name, float value);
    ScriptedInput& tilt(long long frame, Vector3 gravity);

    // Every queued event has been delivered.
    bool finished() const { return next_ >= queued_.size(); }

    void collect(long long frame, std::vector<InputEvent>& out) override;

private:
    ScriptedInput& add(long long frame, InputEvent event);
    struct Timed {
        long long frame;
        InputEvent event;
    };
    std::vector<Timed> queued_;  // kept in frame order, stable for one frame
    size_t next_ = 0;
};

}  // namespace engine
