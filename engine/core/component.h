#pragma once
// Behaviour attached to a game object. Override the lifecycle hooks you need:
//   awake      once, when the object is first active in the hierarchy (after its builder ran)
//   onEnable   each time the component becomes enabled on an active object (after awake)
//   start      once, before the component's first update (the frame after it was added)
//   update / lateUpdate   every frame while enabled on an active object
//   fixedUpdate           every fixed step (scaled time) while enabled on an active object
//   onDisable  when disabled, deactivated or before destruction
//   onDestroy  once, when the component or its object is destroyed (only if it awoke)
// Parents awake and enable before their children; destruction runs children first.
// onDisable/onDestroy also run before their first `start` when the object goes early.
// A component is copied when its object is instantiated; `onCloned` lets it retarget
// handles that pointed into the original tree.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class CloneMap;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    template <class T>
    T* getComponent() const;

    // Runs the routine up to its first wait now. Refused (with a warning, empty handle)
    // while the object is not active in the hierarchy.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& routine);
    void stopAllRoutines();

    // Removes this component at the end of the frame.
    void destroy();
    bool isDestroying() const { return destroyPending_; }

    Handle<Component> handle() { return Handle<Component>(this); }

protected:
    // Copies the settings only: a copy starts its own lifecycle.
    Component(const Component& other);
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void lateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onCloned(const CloneMap& /*map*/) {}

private:
    friend class GameObject;
    friend class World;
    using Cloner = std::unique_ptr<Component> (*)(const Component&);

    GameObject* owner_ = nullptr;
    Cloner cloner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool callbacksEnabled_ = false;  // onEnable ran without a matching onDisable
    bool destroyPending_ = false;
    bool destroyed_ = false;
    int registryIndex_ = -1;
};

// A callback (for a button, a subscription) that calls `method` on `component` for as long as
// the component exists, and does nothing once it is gone.
template <class T>
std::function<void()> bindMethod(T& component, void (T::*method)()) {
    Handle<Component> self = component.handle();
    return [self, method] {
        if (auto* target = dynamic_cast<T*>(self.get())) (target->*method)();
    };
}

}  // namespace engine

// Template bodies that need the object live at the end of game_object.h.
#include "engine/core/game_object.h"
