/*
 * Opens an SDL window with an OpenGL context, installs the GL renderer and turns SDL events into
 * engine input. pumpEvents translates events and pushes them into a queue, which SdlInputSource
 * empties when the input state collects. That source holds the queue strongly and the window only
 * weakly, so replacing the source cuts the window off until takeInput installs a new one. The
 * destructor takes out the renderer and the source before it deletes the context and shuts SDL
 * down.
 */
#include "app/sdl_window.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <optional>
#include <vector>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/platform/app_services.h"
#include "engine/render/gl_render_backend.h"
#include "engine/render/renderer.h"

namespace vorn {
namespace {

// Gives nothing for a key that has no engine counterpart here. Letters, digits and F1 to F12 are
// mapped by offset, so the engine's enum must keep each of these runs consecutive and in order:
// SDLK_c is SDLK_a + 2 and becomes Key::A + 2.
std::optional<engine::Key> keyOf(SDL_Keycode code) {
    using engine::Key;
    if (code >= SDLK_a && code <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (code - SDLK_a));
    if (code >= SDLK_0 && code <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Digit0) + (code - SDLK_0));
    if (code >= SDLK_F1 && code <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDLK_F1));
    switch (code) {
        case SDLK_SPACE: return Key::Space;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Return;
        // The back key, which is the system's back button on Android, counts as Escape.
        case SDLK_ESCAPE:
        case SDLK_AC_BACK: return Key::Escape;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_TAB: return Key::Tab;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_HOME: return Key::Home;
        case SDLK_END: return Key::End;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return std::nullopt;
    }
}

using EventQueue = std::vector<engine::InputEvent>;

// Hands the window's events of the last frame to the input state, which owns it.
class SdlInputSource : public engine::InputSource {
public:
    explicit SdlInputSource(std::shared_ptr<EventQueue> pending) : pending_(std::move(pending)) {}
    void collect(long long, std::vector<engine::InputEvent>& out) override {
        // Appended behind what is already in the list, in order of arrival. The clear that follows
        // makes sure each event is handed out once.
        out.insert(out.end(), pending_->begin(), pending_->end());
        pending_->clear();
    }

private:
    std::shared_ptr<EventQueue> pending_;
};

}  // namespace

struct SdlWindow::State {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    // The queue of the source the input state holds; once a script or a bot took its place,
    // the player's events go nowhere.
    std::weak_ptr<EventQueue> input;
    // True from the pause notification until the matching resume.
    bool minimised = false;

    // Window coordinates (y down) to drawable pixels from the bottom left.
    engine::Vector2 toScreen(float x, float y) const {
        // Starting from 1 keeps the divisions below valid should SDL write no size.
        int w = 1, h = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(window, &w, &h);
        SDL_GL_GetDrawableSize(window, &dw, &dh);
        // Window units and pixels differ on high-DPI displays. With an 800x600 window and a
        // 1600x1200 drawable both factors are 2, so (100, 50) becomes (200, 1200 - 100), which is
        // (200, 1100).
        const float sx = static_cast<float>(dw) / static_cast<float>(w), sy = static_cast<float>(dh) / static_cast<float>(h);
        return {x * sx, static_cast<float>(dh) - y * sy};
    }

    void push(engine::InputEvent event) const {
        // The lock fails once the source that owned the queue is destroyed, and the event is then
        // dropped.
        if (auto pending = input.lock()) pending->push_back(std::move(event));
    }
};

SdlWindow::SdlWindow() : s_(std::make_unique<State>()) {}

std::unique_ptr<SdlWindow> SdlWindow::open(int width, int height, bool offscreen, std::string& error) {
    // These hints must be set before SDL_Init, which picks the video driver and installs the
    // signal handlers.
    if (offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        // SDL turns SIGTERM and SIGINT into a quit event, which only the window's loop reads:
        // an offscreen run would never stop. It ends on them at once, as a headless one does.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    }
    // Touches arrive as touches only; the mouse stays the mouse.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL cannot start its video: ") + SDL_GetError();
        return nullptr;
    }
    // Set before the window is created, because they decide which pixel format it gets.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    // Made as soon as SDL is running, so each failing return below goes through the destructor,
    // which frees what exists so far and calls SDL_Quit. The error text is taken before that,
    // while SDL still has it.
    std::unique_ptr<SdlWindow> window(new SdlWindow());
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    window->s_->window = SDL_CreateWindow("Vorn", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window->s_->window) {
        error = std::string("SDL cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    window->s_->context = SDL_GL_CreateContext(window->s_->window);
    if (!window->s_->context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return nullptr;
    }
    // Applies to the context that SDL_GL_CreateContext has just made current. A visible window is
    // tied to the display's refresh; an offscreen run does not wait for one.
    SDL_GL_SetSwapInterval(offscreen ? 0 : 1);
    auto backend = engine::GlRenderBackend::create();
    if (!backend) {
        error = "the OpenGL renderer cannot start (see the log)";
        return nullptr;
    }
    engine::Log::info(std::string("OpenGL: ") + reinterpret_cast<const char*>(glGetString(GL_VERSION)) + " on " +
                      reinterpret_cast<const char*>(glGetString(GL_RENDERER)) + ", video driver " +
                      SDL_GetCurrentVideoDriver());
    engine::Renderer::setBackend(std::move(backend));
    // Uses the drawable's pixels, not the width and height asked for, since the two can differ on
    // a high-DPI display.
    engine::Renderer::setScreenSize(window->drawableWidth(), window->drawableHeight());
    window->takeInput();
    // Lets SDL send the SDL_TEXTINPUT events that pumpEvents turns into Text events.
    SDL_StartTextInput();
    return window;
}

// Starts with an empty queue, so events left in an earlier one are not replayed. The weak
// reference is taken before the pointer is moved; after that the source is the queue's only owner.
void SdlWindow::takeInput() {
    auto pending = std::make_shared<EventQueue>();
    s_->input = pending;
    engine::Input::setSource(std::make_unique<SdlInputSource>(std::move(pending)));
}

SdlWindow::~SdlWindow() {
    // GL objects go while the context is still current.
    engine::Renderer::setBackend(nullptr);
    engine::Input::setSource(nullptr);
    // Both checks are needed because open may have failed before the window or the context was
    // made. The context goes before the window it belongs to.
    if (s_->context) SDL_GL_DeleteContext(s_->context);
    if (s_->window) SDL_DestroyWindow(s_->window);
    SDL_Quit();
}

// Asks SDL on each call, so the result follows a resize.
int SdlWindow::drawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s_->window, &w, &h);
    return w;
}

int SdlWindow::drawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(s_->window, &w, &h);
    return h;
}

// Needs the window's GL context to be current, since glGetString gives null without one.
std::string SdlWindow::rendererName() const { return reinterpret_cast<const char*>(glGetString(GL_RENDERER)); }

bool SdlWindow::pumpEvents() {
    using engine::InputEvent;
    State& s = *s_;
    SDL_Event e;
    bool open = true;
    // Empties SDL's queue in one call. A quit event does not end the loop, so the events behind it
    // are still handled.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                // The minimised flag keeps the notifications paired. A second minimise sends
                // nothing, and the "shown" event of a newly opened window sends no resume because
                // no pause came before it.
                if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !s.minimised) {
                    s.minimised = true;
                    engine::AppServices::current().notifyPause(true);
                } else if ((e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN) &&
                           s.minimised) {
                    s.minimised = false;
                    engine::AppServices::current().notifyPause(false);
                } else if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                    // The event's own numbers are in window units, so the drawable size is asked
                    // for instead.
                    engine::Renderer::setScreenSize(drawableWidth(), drawableHeight());
                }
                break;
            case SDL_MOUSEMOTION: {
                InputEvent event(InputEvent::Kind::MouseMove);
                event.position = s.toScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                s.push(std::move(event));
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                InputEvent event(e.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::MouseDown : InputEvent::Kind::MouseUp);
                event.position = s.toScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                // Right and middle are told apart; every other button arrives as Left.
                event.button = e.button.button == SDL_BUTTON_RIGHT    ? engine::MouseButton::Right
                               : e.button.button == SDL_BUTTON_MIDDLE ? engine::MouseButton::Middle
                                                                      : engine::MouseButton::Left;
                s.push(std::move(event));
                break;
            }
            case SDL_MOUSEWHEEL: {
                InputEvent event(InputEvent::Kind::Wheel);
                // For a wheel event the position holds the scroll amount, not a place. The precise
                // values keep the fractions of a step that touchpads send.
                event.position = {e.wheel.preciseX, e.wheel.preciseY};
                s.push(std::move(event));
                break;
            }
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                const auto kind = e.type == SDL_FINGERDOWN     ? InputEvent::Kind::TouchDown
                                  : e.type == SDL_FINGERMOTION ? InputEvent::Kind::TouchMove
                                                               : InputEvent::Kind::TouchUp;
                // Fractions count from the top and the engine's y from the bottom: 0.25 on a
                // drawable 1200 pixels high gives 0.75 * 1200 = 900.
                InputEvent event(kind);
                // Touch positions come as fractions of the window.
                event.position = {e.tfinger.x * static_cast<float>(drawableWidth()),
                                  (1.0f - e.tfinger.y) * static_cast<float>(drawableHeight())};
                event.fingerId = static_cast<int>(e.tfinger.fingerId);
                s.push(std::move(event));
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // Repeats of a held key are dropped, so holding it gives one KeyDown. Repeated
                // characters still arrive as text input.
                if (e.key.repeat) break;
                if (auto key = keyOf(e.key.keysym.sym)) {
                    InputEvent event(e.type == SDL_KEYDOWN ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp);
                    event.key = *key;
                    s.push(std::move(event));
                }
                break;
            }
            case SDL_TEXTINPUT: {
                // One event may hold more than one character, since SDL sends whole pieces of
                // UTF-8 text from the keyboard layout or input method.
                InputEvent event(InputEvent::Kind::Text);
                event.text = e.text.text;
                s.push(std::move(event));
                break;
            }
            default:
                break;
        }
    }
    // The next call starts from true again, so the caller has to act on a false when it gets it.
    return open;
}

void SdlWindow::present() { SDL_GL_SwapWindow(s_->window); }

}  // namespace vorn
