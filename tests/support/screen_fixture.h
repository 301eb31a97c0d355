#pragma once
// The game fixture with the screens' systems installed as the game program installs them,
// a 1280x720 screen like `vorn --headless`, and scripted input: a test loads a registered
// scene and drives it by object path through the real pointer path, with the same steps
// the script runner plays.
#include <memory>
#include <string>
#include <string_view>

#include "engine/input/scripted_input.h"
#include "engine/ui/path_input.h"
#include "tests/support/game_fixture.h"

namespace vorn::test {

class ScreenTest : public GameTest {
protected:
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;

    void SetUp() override;
    void TearDown() override;

    // Loads a registered scene at the end of a frame and lets it run 2 frames, as the
    // script's "load" does.
    static void load(const std::string& scene);
    engine::PathInput::Tap tap(std::string_view path) { return input_->tap(path); }
    engine::Vector2 drag(std::string_view path, engine::Vector2 by) { return input_->drag(path, by); }
    void type(std::string_view text) { input_->type(text); }
    void key(std::string_view name) { input_->key(name); }
    static void frames(int count) { engine::PathInput::frames(count); }
    static void seconds(float s);
    // The text the object shows (or the first text below it); fails the test when none.
    static std::string text(std::string_view path);
    // An active object is at the path.
    static bool exists(std::string_view path);
    // The installed scripted input, for presses at screen points (a 3D object under the pointer).
    engine::ScriptedInput& script() { return *script_; }

private:
    std::unique_ptr<engine::PathInput> input_;
    engine::ScriptedInput* script_ = nullptr;
};

}  // namespace vorn::test
