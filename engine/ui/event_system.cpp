/*
 * Keeps a press, drag and release state for each pointer. process() refreshes the layout when a
 * pointer is active, then hands every touch and finally the mouse, as id -1, to track(), which
 * stores the position and runs down, move and up. The press fixes which objects get the later drag
 * and release events, while the release looks again at what lies under the pointer for the click
 * and the drop. Objects are kept as handles and looked up at each use, because a handler may
 * destroy them.
 */
#include "engine/ui/event_system.h"

#include <algorithm>
#include <map>

#include "engine/input/input.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"

namespace engine {
namespace {

struct PointerState {
    Vector2 position;
    bool held = false;
    Vector2 pressPosition;
    Handle<GameObject> pressHandler;  // took the down (or would take the click)
    // The object that the release must resolve to again for the click to count.
    Handle<GameObject> clickHandler;
    Handle<GameObject> dragHandler;
    bool dragging = false;
    // Set by the press and cleared when a drag begins.
    bool eligibleForClick = false;
};

struct EventState {
    std::map<int, PointerState> pointers;
    Handle<GameObject> selected;
};

EventState& events() {
    static EventState state;
    return state;
}

template <class T>
GameObject* handlerObject(GameObject* from) {
    T* handler = EventSystem::findHandler<T>(from);
    // The cast back to Component succeeds because findHandler only returns handlers it reached
    // through one.
    return handler ? &dynamic_cast<Component*>(handler)->gameObject() : nullptr;
}

// Looks on this object alone, unlike findHandler, so that events after the press stay with the
// object it chose instead of climbing to a parent.
template <class T>
T* handlerOn(const Handle<GameObject>& object) {
    GameObject* o = object.get();
    if (!o) return nullptr;
    for (int i = 0; i < o->componentCount(); ++i) {
        Component* c = o->componentAt(i);
        if (c->isDestroying() || !c->enabled()) continue;
        if (auto* h = dynamic_cast<T*>(c)) return h;
    }
    return nullptr;
}

PointerEventData eventFor(int id, const PointerState& p, Vector2 delta) {
    PointerEventData e;
    e.pointerId = id;
    e.position = p.position;
    e.delta = delta;
    e.pressPosition = p.pressPosition;
    e.pressed = p.pressHandler.get();
    e.dragging = p.dragging;
    e.dragged = p.dragging ? p.dragHandler.get() : nullptr;
    return e;
}

void pointerDown(int id, PointerState& p) {
    Graphic* hit = EventSystem::raycast(p.position);
    GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    p.held = true;
    p.pressPosition = p.position;
    p.dragging = false;
    p.eligibleForClick = true;
    GameObject* down = handlerObject<PointerDownHandler>(hitObject);
    GameObject* click = handlerObject<PointerClickHandler>(hitObject);
    // The two can differ, as with a down handler on a child and a click handler on its parent.
    // With only a click handler, that object counts as pressed and gets selected.
    p.pressHandler = down ? down : click;
    p.clickHandler = click;
    p.dragHandler = handlerObject<DragHandler>(hitObject);
    // A press on empty space passes null and so deselects. This runs before the down event, so the
    // old selection hears its deselect first.
    EventSystem::setSelected(p.pressHandler.get());
    PointerEventData e = eventFor(id, p, {});
    e.hit = hitObject;
    if (auto* h = handlerOn<PointerDownHandler>(p.pressHandler)) h->onPointerDown(e);
}

void pointerMove(int id, PointerState& p, Vector2 delta) {
    // Without a drag handler, movement never cancels the click, however far the pointer strays
    // before returning.
    if (!p.held || !p.dragHandler) return;
    if (!p.dragging) {
        // Straight distance from the press, not the path travelled: 6 across and 8 up is exactly
        // 10, which is not below the threshold, so the drag begins.
        if (Vector2::distance(p.position, p.pressPosition) < EventSystem::kDragThreshold) return;
        p.dragging = true;
        p.eligibleForClick = false;
        PointerEventData e = eventFor(id, p, delta);
        if (auto* h = handlerOn<BeginDragHandler>(p.dragHandler)) h->onBeginDrag(e);
    }
    // Built afresh, since the begin handler may have changed its event or destroyed an object
    // named in it. The first drag event follows the begin in the same call.
    PointerEventData e = eventFor(id, p, delta);
    if (auto* h = handlerOn<DragHandler>(p.dragHandler)) h->onDrag(e);
}

void pointerUp(int id, PointerState& p) {
    Graphic* hit = EventSystem::raycast(p.position);
    GameObject* hitObject = hit ? &hit->gameObject() : nullptr;
    PointerEventData e = eventFor(id, p, {});
    e.hit = hitObject;
    if (auto* h = handlerOn<PointerUpHandler>(p.pressHandler)) h->onPointerUp(e);
    GameObject* click = handlerObject<PointerClickHandler>(hitObject);
    // Compares the objects that handle clicks, not the graphics hit, so pressing a button's label
    // and releasing on its background still clicks.
    if (p.eligibleForClick && click && click == p.clickHandler.get()) {
        if (auto* h = handlerOn<PointerClickHandler>(p.clickHandler)) h->onPointerClick(e);
    }
    if (p.dragging) {
        // The drop first: the dragged element still lets hits through to the target under it.
        if (auto* drop = EventSystem::findHandler<DropHandler>(hitObject)) drop->onDrop(e);
        if (auto* h = handlerOn<EndDragHandler>(p.dragHandler)) h->onEndDrag(e);
    }
    // The position outlives the reset so that the next delta is measured from here.
    const Vector2 position = p.position;
    p = PointerState{};
    p.position = position;
}

void track(int id, Vector2 position, bool down, bool held, bool up) {
    PointerState& p = events().pointers[id];
    const Vector2 delta = position - p.position;
    p.position = position;
    if (down) pointerDown(id, p);
    else if (held || p.held) pointerMove(id, p, delta);
    // Not an else branch: a press and release within one frame run both and can still click.
    if (up && p.held) pointerUp(id, p);
}

}  // namespace

void EventSystem::process() {
    const auto& touches = Input::touches();
    // Hits are tested against this frame's layout: objects made or moved since the last
    // layout pass must be where they will be drawn.
    const bool pointerActive = !touches.empty() || Input::getMouseButton() || Input::getMouseButtonDown() ||
                               Input::getMouseButtonUp();
    if (pointerActive) UiSystem::layoutNow();
    for (const Touch& t : touches) {
        const bool down = t.phase == TouchPhase::Began;
        const bool up = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Cancelled;
        track(t.fingerId, t.position, down, !down && !up, up);
    }
    // Fingers gone without an end (a source reset) release their presses.
    for (auto& [id, p] : events().pointers) {
        // Negative ids are the mouse, which is never in the touch list.
        if (id < 0 || !p.held) continue;
        const bool present = std::any_of(touches.begin(), touches.end(), [fingerId = id](const Touch& t) { return t.fingerId == fingerId; });
        if (!present) pointerUp(id, p);
    }
    track(-1, Input::mousePosition(), Input::getMouseButtonDown(), Input::getMouseButton(), Input::getMouseButtonUp());
}

std::vector<Graphic*> EventSystem::raycastAll(Vector2 screen) {
    std::vector<Graphic*> hits;
    UiSystem::walk([&](const UiSystem::Entry& e) {
        if (!e.raycastable || !e.graphic->raycastTarget) return;
        if (e.clipped && !e.clip.contains(screen)) return;
        const RectTransform* rt = e.graphic->rectTransform();
        if (rt && rt->containsScreenPoint(screen)) hits.push_back(e.graphic);
    });
    // The walk yields graphics in drawing order, so reversing puts the topmost first.
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Graphic* EventSystem::raycast(Vector2 screen) {
    auto hits = raycastAll(screen);
    return hits.empty() ? nullptr : hits.front();
}

bool EventSystem::isPointerOverGameObject(int pointerId) {
    if (pointerId < 0) return raycast(Input::mousePosition()) != nullptr;
    for (const Touch& t : Input::touches()) {
        if (t.fingerId == pointerId) return raycast(t.position) != nullptr;
    }
    return false;
}

GameObject* EventSystem::selected() { return events().selected.get(); }

void EventSystem::setSelected(GameObject* object) {
    GameObject* previous = events().selected.get();
    if (previous == object) return;
    // Stored before the old object is told: an input field's deactivate() clears the selection if
    // it is still the selected one, which would wipe out the new choice.
    events().selected = object;
    if (previous) {
        for (auto* c : previous->getComponents<Component>()) {
            if (auto* h = dynamic_cast<DeselectHandler*>(c)) h->onDeselect();
        }
    }
}

void EventSystem::reset() { events() = EventState{}; }

}  // namespace engine
