#pragma once
// During an instantiate: which copy stands for which original, so components can point
// their handles at the copied tree instead of the original one.
#include <type_traits>
#include <unordered_map>

#include "engine/core/handle.h"

namespace engine {

class GameObject;
class Component;

class CloneMap {
public:
    void add(const GameObject* original, GameObject* copy) { objects_[original] = copy; }
    void add(const Component* original, Component* copy) { components_[original] = copy; }

    // The copy of an object inside the copied tree, or the original itself when it lies outside.
    GameObject* map(GameObject* original) const;
    Component* map(Component* original) const;
    template <class T>
    Handle<T> map(const Handle<T>& original) const {
        T* target = original.get();
        if (!target) return original;
        if constexpr (std::is_same_v<T, GameObject>) return Handle<T>(static_cast<T*>(map(static_cast<GameObject*>(target))));
        else return Handle<T>(dynamic_cast<T*>(map(static_cast<Component*>(target))));
    }

private:
    std::unordered_map<const GameObject*, GameObject*> objects_;
    std::unordered_map<const Component*, Component*> components_;
};

}  // namespace engine
