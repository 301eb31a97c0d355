#pragma once
// Turns the mouse and the touches into UI events. Every frame, for each pointer, it finds the
// topmost graphic under it (canvases by sorting order, later siblings over earlier ones;
// graphics with hits off, under a group that does not block hits, or clipped away are
// skipped) and sends down, up, click, drag and drop to the nearest handler above that graphic.
// A full-screen graphic that catches hits therefore blocks everything under it.
// A click needs the release on the object that took the press, without a drag in between.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

class EventSystem {
public:
    // Distance in pixels a pressed pointer moves before a drag begins.
    static constexpr float kDragThreshold = 10.0f;

    // Runs once per frame (the UI system calls it in the update phase).
    static void process();

    // Graphics under a screen point, topmost first.
    static std::vector<Graphic*> raycastAll(Vector2 screen);
    static Graphic* raycast(Vector2 screen);
    // Whether the mouse (-1) or that finger is over a UI graphic that catches hits.
    static bool isPointerOverGameObject(int pointerId = -1);

    // The object that receives keys and typed text (an input field being edited), or null.
    static GameObject* selected();
    static void setSelected(GameObject* object);

    // The nearest handler of type T on the object or above it.
    template <class T>
    static T* findHandler(GameObject* from);

    static void reset();
};

template <class T>
T* EventSystem::findHandler(GameObject* from) {
    for (GameObject* o = from; o; o = o->parent()) {
        if (!o->activeInHierarchy()) continue;
        for (int i = 0; i < o->componentCount(); ++i) {
            Component* c = o->componentAt(i);
            if (c->isDestroying() || !c->enabled()) continue;
            if (auto* handler = dynamic_cast<T*>(c)) return handler;
        }
    }
    return nullptr;
}

}  // namespace engine
