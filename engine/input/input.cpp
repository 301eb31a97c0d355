/*
 * Builds the input state that the game polls during a frame from the raw events of one installed
 * source. setSource replaces the shared State and, the first time, hooks beginFrame into the frame
 * loop's input phase; the getters just read that State. beginFrame drops the last frame's edges,
 * replays the events held over from it, then applies the new ones. An event that would hide a
 * press or release in its own frame is put off, so a quick click spreads over two frames while the
 * order per button, finger or key holds.
 */
#include "engine/input/input.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <set>

#include "engine/core/frame_loop.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/input/scripted_input.h"

namespace engine {
namespace {

constexpr int kButtons = 3;

struct State {
    std::unique_ptr<InputSource> source;
    // Also takes a press that follows a release within one frame, and whatever comes later for an
    // item that is already waiting.
    std::vector<InputEvent> deferred;  // releases that arrived in the frame of their press

    Vector2 mousePosition{};
    Vector2 scroll{};
    std::array<bool, kButtons> held{};
    std::array<bool, kButtons> down{};
    std::array<bool, kButtons> up{};
    bool sawMouse = false;

    std::vector<Touch> touches;

    std::set<Key> keysHeld;
    std::set<Key> keysDown;
    std::set<Key> keysUp;
    std::string typed;

    std::map<std::string, float, std::less<>> axes;
    Vector3 gravity{};
};

State& state() {
    static State s;
    return s;
}

// Ends what lasts one frame. Positions, held buttons and keys, axes and gravity stay as they were
// until an event changes them. Ended touches go before the phases are reset; otherwise they would
// turn into resting fingers.
void clearFrame(State& s) {
    s.down = {};
    s.up = {};
    s.scroll = {};
    s.keysDown.clear();
    s.keysUp.clear();
    s.typed.clear();
    std::erase_if(s.touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
    });
    for (Touch& t : s.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

Touch* findTouch(State& s, int fingerId) {
    for (Touch& t : s.touches) {
        if (t.fingerId == fingerId) return &t;
    }
    return nullptr;
}

// False when the event must wait for the next frame: it would undo, in the same frame,
// a press that the game must first get to see.
bool apply(State& s, const InputEvent& e) {
    const int b = static_cast<int>(e.button);
    switch (e.kind) {
        case InputEvent::Kind::MouseMove:
            s.mousePosition = e.position;
            s.sawMouse = true;
            return true;
        case InputEvent::Kind::MouseDown:
            // A release already shows in this frame, so the new press waits; with both edges in
            // one frame, their order could not be told.
            if (s.up[b]) return false;
            s.mousePosition = e.position;
            s.sawMouse = true;
            // A second press of a button that is already held makes no new down edge.
            if (!s.held[b]) s.down[b] = true;
            s.held[b] = true;
            return true;
        case InputEvent::Kind::MouseUp:
            // Returns before the position is touched, so the place of the release also takes
            // effect on the next frame.
            if (s.down[b]) return false;
            s.mousePosition = e.position;
            if (s.held[b]) s.up[b] = true;
            s.held[b] = false;
            return true;
        case InputEvent::Kind::Wheel:
            // Several wheel events in one frame add up.
            s.scroll += e.position;
            return true;
        case InputEvent::Kind::TouchDown: {
            Touch* existing = findTouch(s, e.fingerId);
            if (existing) {
                // A finger that ended this frame comes back next frame as a new touch.
                if (existing->phase == TouchPhase::Ended || existing->phase == TouchPhase::Cancelled) return false;
                return true;
            }
            s.touches.push_back(Touch{e.fingerId, e.position, {}, TouchPhase::Began});
            return true;
        }
        case InputEvent::Kind::TouchMove: {
            Touch* t = findTouch(s, e.fingerId);
            if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Cancelled) return true;
            // Moves within a frame accumulate: from x = 10 to 14 and then 15 gives a delta of 4 +
            // 1 = 5.
            t->deltaPosition += e.position - t->position;
            t->position = e.position;
            // A finger that began in this frame stays Began even if it moves, so its start is not
            // lost.
            if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
            return true;
        }
        case InputEvent::Kind::TouchUp:
        case InputEvent::Kind::TouchCancel: {
            Touch* t = findTouch(s, e.fingerId);
            if (!t) return true;
            if (t->phase == TouchPhase::Began) return false;
            t->phase = e.kind == InputEvent::Kind::TouchUp ? TouchPhase::Ended : TouchPhase::Cancelled;
            return true;
        }
        case InputEvent::Kind::KeyDown:
            if (s.keysUp.count(e.key)) return false;
            // Repeated key-down events for a held key make no further down edge.
            if (!s.keysHeld.count(e.key)) s.keysDown.insert(e.key);
            s.keysHeld.insert(e.key);
            return true;
        case InputEvent::Kind::KeyUp:
            if (s.keysDown.count(e.key)) return false;
            // erase returns how many keys it removed, so releasing a key that was not held makes
            // no up edge.
            if (s.keysHeld.erase(e.key)) s.keysUp.insert(e.key);
            return true;
        case InputEvent::Kind::Text:
            s.typed += e.text;
            return true;
        case InputEvent::Kind::Axis:
            s.axes[e.text] = std::clamp(e.value, -1.0f, 1.0f);
            return true;
        case InputEvent::Kind::Gravity:
            s.gravity = e.gravity;
            return true;
    }
    return true;
}

// Which button, finger or key an event is about, if any.
std::optional<std::pair<int, int>> itemOf(const InputEvent& e) {
    // The first number keeps the kinds apart: the right button is {0, 1} and finger 1 is {1, 1}.
    // Events that yield nullopt are ones apply accepts at once, so they never wait.
    switch (e.kind) {
        case InputEvent::Kind::MouseDown:
        case InputEvent::Kind::MouseUp:
            return std::pair{0, static_cast<int>(e.button)};
        case InputEvent::Kind::TouchDown:
        case InputEvent::Kind::TouchMove:
        case InputEvent::Kind::TouchUp:
        case InputEvent::Kind::TouchCancel:
            return std::pair{1, e.fingerId};
        case InputEvent::Kind::KeyDown:
        case InputEvent::Kind::KeyUp:
            return std::pair{2, static_cast<int>(e.key)};
        default:
            return std::nullopt;
    }
}

// Two keys for the same direction count once, and opposite directions cancel: Left with A gives
// -1, Left with D gives 0.
float keyAxis(const State& s, Key negative, Key negativeAlt, Key positive, Key positiveAlt) {
    float value = 0.0f;
    if (s.keysHeld.count(negative) || s.keysHeld.count(negativeAlt)) value -= 1.0f;
    if (s.keysHeld.count(positive) || s.keysHeld.count(positiveAlt)) value += 1.0f;
    return value;
}

void ensureInstalled() {
    // The initializer of a function-local static runs once, so later setSource calls register
    // neither the system nor the listener again.
    static const bool installed = [] {
        FrameLoop::addSystem(FramePhase::Input, [] { Input::beginFrame(Time::frameCount()); });
        World::addResetListener([] { Input::setSource(nullptr); });
        return true;
    }();
    (void)installed;
}

}  // namespace

void Input::setSource(std::unique_ptr<InputSource> source) {
    ensureInstalled();
    State& s = state();
    // Drops held keys, set axes and waiting events together with the old source, so nothing from
    // it leaks into the new one.
    s = State{};
    s.source = std::move(source);
}

// The shared state owns the script, so the returned reference is good until the next setSource,
// which a world reset also triggers.
ScriptedInput& Input::useScript() {
    auto script = std::make_unique<ScriptedInput>();
    ScriptedInput& ref = *script;
    setSource(std::move(script));
    return ref;
}

void Input::beginFrame(long long frame) {
    State& s = state();
    clearFrame(s);
    // Held-over events come first because they are older than what the source delivers now. Taking
    // them out also lets the loop refill s.deferred while it walks a separate list.
    std::vector<InputEvent> events = std::move(s.deferred);
    s.deferred.clear();
    if (s.source) s.source->collect(frame, events);
    // Once an event of a button, finger or key waits, the later ones of that same one wait too.
    std::set<std::pair<int, int>> waiting;
    for (const InputEvent& e : events) {
        const auto source = itemOf(e);
        // Down, up, down, up of one button in a single frame plays out over four frames, one edge
        // each. Without this check the second down would be applied while the button is still
        // held, and so be swallowed as a repeat.
        if (source && waiting.count(*source)) {
            s.deferred.push_back(e);
        } else if (!apply(s, e)) {
            s.deferred.push_back(e);
            if (source) waiting.insert(*source);
        }
    }
}

Vector2 Input::mousePosition() { return state().mousePosition; }
Vector2 Input::mouseScrollDelta() { return state().scroll; }
bool Input::getMouseButtonDown(MouseButton button) { return state().down[static_cast<int>(button)]; }
bool Input::getMouseButton(MouseButton button) { return state().held[static_cast<int>(button)]; }
bool Input::getMouseButtonUp(MouseButton button) { return state().up[static_cast<int>(button)]; }

int Input::touchCount() { return static_cast<int>(state().touches.size()); }
const std::vector<Touch>& Input::touches() { return state().touches; }
// The index is a place in the touch list, not a finger id. The pointer goes stale once the list
// changes, so don't keep it past the next beginFrame.
const Touch* Input::touch(int index) {
    const auto& all = state().touches;
    return index >= 0 && index < static_cast<int>(all.size()) ? &all[index] : nullptr;
}

bool Input::getKeyDown(Key key) { return state().keysDown.count(key) > 0; }
bool Input::getKey(Key key) { return state().keysHeld.count(key) > 0; }
bool Input::getKeyUp(Key key) { return state().keysUp.count(key) > 0; }
const std::string& Input::inputString() { return state().typed; }

float Input::getAxis(std::string_view name) {
    const State& s = state();
    const auto set = s.axes.find(name);
    // A set axis hides the keys even when its value is 0, until the source is replaced.
    if (set != s.axes.end()) return set->second;
    if (name == "Horizontal") return keyAxis(s, Key::Left, Key::A, Key::Right, Key::D);
    if (name == "Vertical") return keyAxis(s, Key::Down, Key::S, Key::Up, Key::W);
    if (name == "Mouse ScrollWheel") return std::clamp(s.scroll.y, -1.0f, 1.0f);
    return 0.0f;
}

Vector3 Input::acceleration() { return state().gravity; }

// Touches keep their order of arrival, so the front one is the oldest finger. An ended finger
// stays listed for its last frame, which is how `up` gets seen; after that the next finger takes
// over, without a `down` if it began earlier. With no touches left, the mouse answers.
Pointer Input::primaryPointer() {
    const State& s = state();
    Pointer p;
    if (!s.touches.empty()) {
        const Touch& t = s.touches.front();
        p.present = true;
        p.fingerId = t.fingerId;
        p.position = t.position;
        p.down = t.phase == TouchPhase::Began;
        p.up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
        p.held = !p.up;
        return p;
    }
    const int left = static_cast<int>(MouseButton::Left);
    p.present = s.sawMouse;
    p.position = s.mousePosition;
    p.down = s.down[left];
    p.held = s.held[left];
    p.up = s.up[left];
    return p;
}

}  // namespace engine
