#pragma once
// A fresh world with the UI on a 1920x1080 screen and the stand-in networks set by
// deployment settings: always filled, short delays, short adverts.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/settings.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_system.h"

namespace ads_test {

inline std::string adSettings(const std::string& extra = "") {
    return R"({"ads": {"fillRate": 1, "initSeconds": 0.5, "loadSeconds": 0.25,
               "interstitialSeconds": 3, "rewardedSeconds": 4)" +
           extra + "}}";
}

class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::World::reset();
        engine::UiSystem::install();
        engine::Renderer::setScreenSize(1920, 1080);
        engine::Input::useScript();
        useSettings(adSettings());
    }
    void TearDown() override {
        engine::World::reset();
        engine::Settings::setCurrent(engine::Settings());
    }
    static void useSettings(const std::string& json) {
        engine::Settings::setCurrent(engine::Settings::fromText(json, "test settings"));
    }
    static void seconds(float s) { engine::FrameLoop::runFrames(static_cast<int>(s * 60.0f + 0.5f)); }
};

}  // namespace ads_test
