#pragma once
// A fresh world with the UI installed, a 1920x1080 screen (one canvas unit per pixel) and
// scripted input; helpers to tap and drag through the real pointer path.
#include <gtest/gtest.h>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/input/scripted_input.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_factory.h"
#include "engine/ui/ui_system.h"

namespace ui_test {

class UiTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        engine::UiSystem::install();
        engine::Renderer::setScreenSize(1920, 1080);
        script = &engine::Input::useScript();
        canvas = engine::UiFactory::canvas("Canvas");
    }
    void TearDown() override { engine::World::reset(); }

    void frames(int n) { engine::FrameLoop::runFrames(n); }
    long long next() const { return engine::Time::frameCount() + 1; }

    // Press and release at a point, then let the events arrive.
    void tap(engine::Vector2 at) {
        script->click(next(), at);
        frames(3);
    }
    void drag(engine::Vector2 from, engine::Vector2 to, int steps = 6) {
        long long f = next();
        script->press(f++, from);
        for (int i = 1; i <= steps; ++i) {
            script->move(f++, engine::Vector2::lerpUnclamped(from, to, static_cast<float>(i) / steps));
        }
        script->release(f++, to);
        frames(steps + 4);
    }

    engine::ScriptedInput* script = nullptr;
    engine::GameObject* canvas = nullptr;
};

}  // namespace ui_test
