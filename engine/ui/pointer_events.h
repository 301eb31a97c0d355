#pragma once
// Pointer events and the interfaces that receive them. A component implements the ones it
// wants; the event system finds the nearest one above the graphic that was hit.
#include "engine/core/vector.h"

namespace engine {

class GameObject;

struct PointerEventData {
    int pointerId = -1;  // -1 the mouse, else the finger id
    Vector2 position;    // screen pixels from the bottom left
    Vector2 delta;       // since the last event, pixels
    Vector2 pressPosition;
    GameObject* pressed = nullptr;  // what received the down
    GameObject* hit = nullptr;      // the topmost graphic under the pointer
    GameObject* dragged = nullptr;  // what is being dragged, during a drag and its drop
    bool dragging = false;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& event) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& event) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& event) = 0;
};
class BeginDragHandler {
public:
    virtual ~BeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& event) = 0;
};
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void onDrag(PointerEventData& event) = 0;
};
class EndDragHandler {
public:
    virtual ~EndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& event) = 0;
};
class DropHandler {
public:
    virtual ~DropHandler() = default;
    virtual void onDrop(PointerEventData& event) = 0;
};
// Told when the event system's selection moves away (input fields end their edit).
class DeselectHandler {
public:
    virtual ~DeselectHandler() = default;
    virtual void onDeselect() = 0;
};

}  // namespace engine
