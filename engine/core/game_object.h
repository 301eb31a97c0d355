#pragma once
// A node of the object tree: name, tag, layer, active flag, transform, ordered children
// and components. Objects without a parent are roots of the scene they belong to.
//
// Destroy is deferred to the end of the frame; `destroyImmediate` detaches the object and
// runs its destruction at once (its memory is reclaimed at the end of the frame, so a
// caller still inside one of its callbacks is safe). Handles read as gone after either.
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;

class GameObject : public Object {
public:
    // Creates an active object under `parent`, or as a root of the active scene.
    static GameObject* create(std::string name, GameObject* parent = nullptr);
    // Deep copy of `original` (children and components), placed under `parent` or as a root,
    // keeping the original's local pose. The copy keeps the original's active flag.
    static GameObject* instantiate(const GameObject& original, GameObject* parent = nullptr);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return hierarchyActive_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    GameObject* parent() const { return parent_; }
    void setParent(GameObject* parent, bool keepWorldPose = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    GameObject* child(int index) const;
    // A copy of the child list, safe to walk while the tree changes.
    std::vector<GameObject*> children() const;
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsFirstSibling() { setSiblingIndex(0); }
    void setAsLastSibling();
    bool isChildOf(const GameObject& ancestor) const;
    // "Panel/OK": child names below this object, inactive children included.
    GameObject* findChild(std::string_view path) const;
    // First descendant with that name, depth first, inactive ones included.
    GameObject* findDescendant(std::string_view name) const;

    // A root name or a path from a root ("Canvas/Panel/OK"), in the active scene and among the
    // objects kept across loads. Without `includeInactive` every object on the path must be active.
    static GameObject* find(std::string_view path, bool includeInactive = false);
    static GameObject* findWithTag(std::string_view tag, bool includeInactive = false);
    static std::vector<GameObject*> findAllWithTag(std::string_view tag, bool includeInactive = false);
    // Every root, active scene first, then the objects kept across loads.
    static std::vector<GameObject*> roots();

    template <class T, class... Args>
    T* addComponent(Args&&... args);
    template <class T>
    T* getComponent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    // This object first, then its descendants depth first.
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    // This object first, then its ancestors.
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    static T* findObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false);
    int componentCount() const { return static_cast<int>(components_.size()); }
    Component* componentAt(int index) const { return components_[index].get(); }

    void destroy();
    void destroyImmediate();
    bool isDestroying() const { return destroyPending_; }
    // Keeps this root object (and its children) when another scene is loaded.
    // Refused with a warning for an object that has a parent.
    void dontDestroyOnLoad();
    bool keptAcrossLoads() const;

    Handle<GameObject> handle() { return Handle<GameObject>(this); }
    Scene* scene() const { return scene_; }

    // Visits this object and its descendants depth first, parents before children.
    template <class F>
    void visit(F&& visitor, bool includeInactive = true);

private:
    friend class World;
    friend class Component;
    explicit GameObject(std::string name);

    Component* attach(std::unique_ptr<Component> component, Component::Cloner cloner);
    std::unique_ptr<GameObject> detachFromParent();
    void adopt(std::unique_ptr<GameObject> child, int index);
    void refreshHierarchyActive();
    void collectComponents(std::vector<Component*>& out, bool includeInactive) const;
    GameObject* copyTree(GameObject* parent, class CloneMap& map) const;

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    // activeSelf of this object and every ancestor, kept up to date by every change of either.
    bool hierarchyActive_ = true;
    bool destroyPending_ = false;
    Transform transform_;
    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
};

template <class T, class... Args>
T* GameObject::addComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
    Component::Cloner cloner = nullptr;
    if constexpr (std::is_copy_constructible_v<T>) {
        cloner = [](const Component& original) -> std::unique_ptr<Component> {
            // dynamic_cast: T may hold Component as a virtual base.
            return std::make_unique<T>(dynamic_cast<const T&>(original));
        };
    }
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    attach(std::move(component), cloner);
    return raw;
}

template <class T>
T* GameObject::getComponent() const {
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectComponents(all, includeInactive);
    for (Component* component : all) {
        if (auto* match = dynamic_cast<T*>(component)) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<Component*> all;
    collectComponents(all, includeInactive);
    std::vector<T*> found;
    for (Component* component : all) {
        if (auto* match = dynamic_cast<T*>(component)) found.push_back(match);
    }
    return found;
}

template <class T>
T* GameObject::getComponentInParent() const {
    for (const GameObject* object = this; object; object = object->parent_) {
        if (T* match = object->getComponent<T>()) return match;
    }
    return nullptr;
}

template <class T>
T* GameObject::findObjectOfType(bool includeInactive) {
    for (GameObject* root : roots()) {
        if (T* match = root->getComponentInChildren<T>(includeInactive)) return match;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::findObjectsOfType(bool includeInactive) {
    std::vector<T*> found;
    for (GameObject* root : roots()) {
        auto part = root->getComponentsInChildren<T>(includeInactive);
        found.insert(found.end(), part.begin(), part.end());
    }
    return found;
}

template <class F>
void GameObject::visit(F&& visitor, bool includeInactive) {
    if (!isAlive() || (!includeInactive && !activeSelf_)) return;
    visitor(*this);
    for (GameObject* child : children()) child->visit(visitor, includeInactive);
}

}  // namespace engine

template <class T>
T* engine::Component::getComponent() const {
    return owner_->getComponent<T>();
}
