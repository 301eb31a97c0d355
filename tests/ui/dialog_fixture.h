/*
 * Gives each dialog test a clean engine: registered global state is reset before and after it, so
 * neither a failed test nor its dialogs leak into the next. Input is scripted for a coming frame
 * and takes effect only when frames are run.
 */
#pragma once
// A screen with a "Canvas" at 1920x1080, scripted input, and taps on objects by their rectangle.
#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/reset_registry.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::ResetRegistry::resetAll();
        engine::UiSystem::install();
        engine::Renderer::setScreenSize(1920, 1080);
        engine::Time::setTimeScale(1.0f);
        // Both pointers are borrowed from the engine and must not be used after the reset in
        // TearDown.
        script = &engine::Input::useScript();
        canvas = engine::UiFactory::canvas("Canvas");
    }
    void TearDown() override { engine::ResetRegistry::resetAll(); }

    void frames(int n) { engine::FrameLoop::runFrames(n); }
    // Rounds to whole frames at 60 a second: 0.4 s gives 24. Without the half, a product just
    // under a whole number would lose a frame.
    void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
    long long next() const { return engine::Time::frameCount() + 1; }
    void tap(engine::Vector2 at) {
        script->click(next(), at);
        frames(2);
    }
    // Taps the centre of an object's rectangle (after the current layout).
    void tapObject(engine::GameObject& object) {
        // Without a fresh layout, the rectangle of an object just created or moved could be out of
        // date and the tap would miss.
        engine::UiSystem::layoutNow();
        tap(engine::UiFactory::rect(object).screenRect().center());
    }
    static engine::GameObject* dialogNamed(const char* name) { return engine::GameObject::find(std::string("Canvas/") + name); }

    engine::ScriptedInput* script = nullptr;
    engine::GameObject* canvas = nullptr;
};

}  // namespace ui_test
