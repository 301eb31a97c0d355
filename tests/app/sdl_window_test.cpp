// The window's mouse while a script (or the demo's bots) holds the input, and after the
// window takes it back: the player's events were queued into a source the script replaced.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <memory>
#include <string>

#include "app/sdl_window.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace {

// Queues the event in SDL as a real mouse would; nothing reaches the game's input until the window
// pumps its events. Button events are for the left button.
void pushMouse(Uint32 type, int x, int y) {
    SDL_Event event{};
    event.type = type;
    if (type == SDL_MOUSEMOTION) {
        event.motion.x = x;
        event.motion.y = y;
    } else {
        event.button.button = SDL_BUTTON_LEFT;
        event.button.x = x;
        event.button.y = y;
    }
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

class SdlWindowTest : public ::testing::Test {
protected:
    // Without a GL context the test is skipped, not failed. TearDown still runs then, with a null
    // window, which its reset() accepts.
    void SetUp() override {
        engine::World::reset();
        std::string error;
        window = vorn::SdlWindow::open(320, 240, true, error);
        if (!window) GTEST_SKIP() << "no offscreen GL context here: " << error;
    }
    void TearDown() override {
        engine::World::reset();
        window.reset();
    }

    std::unique_ptr<vorn::SdlWindow> window;
};

TEST_F(SdlWindowTest, ThePlayersMouseIsIgnoredWhileAScriptPlaysAndCountsAgainAfterIt) {
    engine::Input::useScript();
    pushMouse(SDL_MOUSEMOTION, 40, 50);
    pushMouse(SDL_MOUSEBUTTONDOWN, 40, 50);
    // Takes the queued events out while the script holds the input, so the click cannot turn up
    // later, after takeInput().
    ASSERT_TRUE(window->pumpEvents());
    engine::Input::beginFrame(1);
    EXPECT_FALSE(engine::Input::getMouseButtonDown()) << "the script's frame took a real click";

    window->takeInput();
    // The release goes first, so that the press after it is a new one.
    pushMouse(SDL_MOUSEBUTTONUP, 40, 50);
    pushMouse(SDL_MOUSEBUTTONDOWN, 60, 70);
    ASSERT_TRUE(window->pumpEvents());
    engine::Input::beginFrame(2);
    EXPECT_TRUE(engine::Input::getMouseButtonDown());
    // Events come in window units and the game reads drawable pixels: on a drawable 640 wide, x =
    // 60 becomes 60 * 640 / 320 = 120.
    EXPECT_FLOAT_EQ(engine::Input::mousePosition().x, 60.0f * window->drawableWidth() / 320.0f);
}

}  // namespace
