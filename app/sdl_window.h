#pragma once
// The desktop window: SDL2 with an OpenGL 3.3 core context (libepoxy) and the GL renderer;
// its events become engine input (mouse as the pointer, touches as touches, text input,
// keys). Minimising sends the pause notification, restoring the resume; closing quits.
// Offscreen (SDL_VIDEODRIVER=offscreen) it renders without a display, for screenshots.
#include <memory>
#include <string>

namespace vorn {

class SdlWindow {
public:
    // Null, with `error` set, when SDL, the window or the GL context cannot be made.
    static std::unique_ptr<SdlWindow> open(int width, int height, bool offscreen, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Makes the window's mouse, touches and keys the game's input again (a script played
    // through its own source meanwhile).
    void takeInput();
    // Handles pending events; false once the window was asked to close.
    bool pumpEvents();
    void present();
    int drawableWidth() const;
    int drawableHeight() const;
    std::string rendererName() const;

private:
    struct State;
    SdlWindow();
    std::unique_ptr<State> s_;
};

}  // namespace vorn
