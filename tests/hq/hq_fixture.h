#pragma once
// The headquarters screen on a fresh game, loaded headless and run until its start has
// finished, with the scripted input at hand for presses on the 3D scene (drags, pinches,
// wheel steps) beside the taps by path.
#include <memory>
#include <string_view>

#include "engine/core/vector.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/path_input.h"
#include "hq/building/hq.h"
#include "tests/support/screen_fixture.h"

namespace vorn::test {

class HqTest : public ScreenTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Loads "HQ" on the current game document and lets the start run out.
    void loadHq();
    // As `loadHq`, but returns as soon as the start has finished, the camera's opening glide
    // still under way, as a player first sees the screen.
    void openHq();
    static HQ& hq();
    static PanCamera& camera();
    // The screen point of a world point, through the headquarters camera.
    static engine::Vector2 screenOf(engine::Vector3 world);
    // The middle of a room's open front on screen.
    static engine::Vector2 screenOfRoom(const engine::GameObject& room);
    // Lets the camera's moves finish and its nearest distance settle.
    static void settle();

    engine::PathInput::Tap tap(std::string_view path) { return path_->tap(path); }
    engine::Vector2 drag(std::string_view path, engine::Vector2 by) { return path_->drag(path, by); }
    long long next() const;
    // Press at `from`, move to `to` in `steps`, release.
    void mouseDrag(engine::Vector2 from, engine::Vector2 to, int steps);
    void click(engine::Vector2 at);

    engine::ScriptedInput* script_ = nullptr;
    std::unique_ptr<engine::PathInput> path_;
};

}  // namespace vorn::test
