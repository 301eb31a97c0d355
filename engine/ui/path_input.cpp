/*
 * Turns a path into a screen point, queues scripted input for coming frames, then steps the frame
 * loop until that input has been played. Input is queued before the stepping starts, and the calls
 * return after it, so a caller can look at the result at once. Lookup failures throw before
 * anything is queued.
 */
#include "engine/ui/path_input.h"

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/key.h"
#include "engine/input/scripted_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

constexpr int kDragSteps = 8;

}  // namespace

GameObject& PathInput::find(std::string_view path, bool activeOnly) {
    if (path.empty()) throw Error("an object path is needed");
    GameObject* object = GameObject::find(path, !activeOnly);
    if (!object) throw Error((activeOnly ? "no active object at " : "no object at ") + std::string(path));
    return *object;
}

// Lays out first, because the rectangle depends on values written by the last layout and may be
// stale after a scene change.
Vector2 PathInput::screenPoint(GameObject& object) {
    UiSystem::layoutNow();
    auto* rect = object.getComponent<RectTransform>();
    if (!rect) throw Error(pathOf(&object) + " is not a UI element");
    return rect->screenRect().center();
}

// Walks up to the root, putting each name in front; null gives an empty path.
std::string PathInput::pathOf(const GameObject* object) {
    std::string path;
    for (const GameObject* o = object; o; o = o->parent()) path = o->name() + (path.empty() ? "" : "/" + path);
    return path;
}

void PathInput::frames(int count) {
    for (int i = 0; i < count; ++i) FrameLoop::step(FrameLoop::headlessFrameTime());
}

long long PathInput::nextFrame() const { return Time::frameCount() + 1; }

PathInput::Tap PathInput::tap(std::string_view path) {
    const Vector2 at = screenPoint(find(path));
    // Looked up before the click, which may itself change what lies there.
    Graphic* hit = EventSystem::raycast(at);
    Tap result{at, hit ? pathOf(&hit->gameObject()) : std::string()};
    script_.click(nextFrame(), at);
    frames(3);
    return result;
}

Vector2 PathInput::drag(std::string_view path, Vector2 by) {
    const Vector2 from = screenPoint(find(path));
    const Vector2 to = from + by;
    const long long first = nextFrame();
    script_.press(first, from);
    for (int i = 1; i <= kDragSteps; ++i) {
        script_.move(first + i, Vector2::lerpUnclamped(from, to, static_cast<float>(i) / kDragSteps));
    }
    script_.release(first + kDragSteps + 1, to);
    // The press, 8 moves and the release take 10 frames; the 11th lets the scene run once after
    // the release.
    frames(kDragSteps + 3);
    return to;
}

void PathInput::type(std::string_view text) {
    script_.type(nextFrame(), std::string(text));
    frames(2);
}

void PathInput::key(std::string_view name) {
    const auto key = keyByName(name);
    if (!key) throw Error("no key named " + std::string(name));
    script_.keyPress(nextFrame(), *key);
    frames(3);
}

}  // namespace engine
