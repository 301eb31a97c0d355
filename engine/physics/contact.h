#pragma once
// What a contact or trigger event tells its listeners, and the interface a component
// implements to hear them. Events are gathered during a physics step and delivered after
// it, to listeners on the touched collider's object and on each parent up to the object
// that carries the collider's rigidbody.
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/handle.h"
#include "engine/core/vector.h"

namespace engine {

class Collider;
class Rigidbody;

struct Contact {
    // Ours: which of the listener's colliders was touched (a bus's "FrontBody", say).
    Handle<Collider> collider;
    Handle<Collider> otherCollider;
    // The object carrying the other collider, and the other side's rigidbody if it has one.
    Handle<GameObject> other;
    Handle<Rigidbody> otherBody;
    // Kept as copied text so an end event can still name an object being destroyed.
    std::string otherName;
    std::string otherTag;
    Vector3 point;
    // Points from the other collider toward ours.
    Vector3 normal;
};

class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void onContactBegin(const Contact& /*contact*/) {}
    virtual void onContactEnd(const Contact& /*contact*/) {}
    virtual void onTriggerEnter(const Contact& /*contact*/) {}
    virtual void onTriggerExit(const Contact& /*contact*/) {}
};

}  // namespace engine
