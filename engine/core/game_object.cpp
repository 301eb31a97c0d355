/*
 * Builds, copies, moves, searches and removes the objects of the scene tree. An object is owned by
 * its parent's child list or by its scene's root list, and moving it passes that unique_ptr along;
 * the raw pointers handed out own nothing. Each object caches whether it is active in the
 * hierarchy, so changes to the parent or the active flag must refresh the whole subtree. World is
 * told about new components, changes of effective activity and destruction, and runs what follows
 * from them.
 */
#include "engine/core/game_object.h"

#include <algorithm>
#include <cmath>

#include "engine/core/clone_map.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {
namespace {

// Empty parts are kept: "a/b" gives "a" and "b", "a/" gives "a" and "", and an empty path gives
// one empty part. The parts are views into the path and must not outlive its text.
std::vector<std::string_view> splitPath(std::string_view path) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = path.find('/', start);
        const size_t end = slash == std::string_view::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return parts;
}

// A divisor of practically zero returns the value undivided, so a flattened parent cannot put
// infinities or NaN into a scale.
float safeDivide(float value, float by) { return std::abs(by) > 1e-12f ? value / by : value; }

// Searches depth first: a candidate, then everything below it, then its next sibling. A deep match
// under the first sibling therefore wins over a later sibling. Skipping an inactive object skips
// its whole subtree.
GameObject* findNamedBelow(const std::vector<GameObject*>& candidates, std::string_view name, bool includeInactive) {
    for (GameObject* candidate : candidates) {
        if (!includeInactive && !candidate->activeSelf()) continue;
        if (candidate->name() == name) return candidate;
        if (GameObject* found = findNamedBelow(candidate->children(), name, includeInactive)) return found;
    }
    return nullptr;
}

void collectTagged(const std::vector<GameObject*>& candidates, std::string_view tag, bool includeInactive,
                   std::vector<GameObject*>& out, bool firstOnly) {
    for (GameObject* candidate : candidates) {
        // Checked at every level of the recursion, so with firstOnly the search unwinds as soon as
        // one match is in the list.
        if (firstOnly && !out.empty()) return;
        if (!includeInactive && !candidate->activeSelf()) continue;
        if (candidate->compareTag(tag)) out.push_back(candidate);
        collectTagged(candidate->children(), tag, includeInactive, out, firstOnly);
    }
}

}  // namespace

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, GameObject* parent) {
    std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
    GameObject* raw = object.get();
    // Without a living parent the object becomes a root of the active scene.
    if (parent && parent->isAlive()) {
        parent->adopt(std::move(object), parent->childCount());
    } else {
        Scene& scene = World::current().activeScene();
        raw->scene_ = &scene;
        scene.roots_.push_back(std::move(object));
    }
    return raw;
}

GameObject* GameObject::instantiate(const GameObject& original, GameObject* parent) {
    // Stays open until the whole tree is copied and onCloned has run on it.
    World::BuildScope build;
    CloneMap map;
    GameObject* copy = original.copyTree(parent, map);
    // A second pass, because a component may refer to an object copied after it. Only now does the
    // map hold every pair.
    copy->visit([&map](GameObject& object) {
        for (const auto& component : object.components_) component->onCloned(map);
    });
    return copy;
}

GameObject* GameObject::copyTree(GameObject* parent, CloneMap& map) const {
    GameObject* copy = create(name_, parent);
    copy->tag_ = tag_;
    copy->layer_ = layer_;
    // Written directly instead of through setActive, which would notify World. It is settled
    // before components are attached, so they register on an object whose active state is already
    // right.
    copy->activeSelf_ = activeSelf_;
    copy->refreshHierarchyActive();
    copy->transform_.setLocalPosition(transform_.localPosition());
    copy->transform_.setLocalRotation(transform_.localRotation());
    copy->transform_.setLocalScale(transform_.localScale());
    map.add(this, copy);
    for (const auto& component : components_) {
        if (component->destroyed_) continue;
        if (!component->cloner_) {
            Log::error("instantiate: a component of '" + name_ + "' cannot be copied; the copy lacks it");
            continue;
        }
        // The cloner goes along with the copy, so the copy can itself be instantiated.
        Component* cloned = copy->attach(component->cloner_(*component), component->cloner_);
        map.add(component.get(), cloned);
    }
    for (const auto& child : children_) {
        // Each child is created as the last child of the copy, which preserves sibling order.
        if (child->isAlive()) child->copyTree(copy, map);
    }
    return copy;
}

Component* GameObject::attach(std::unique_ptr<Component> component, Component::Cloner cloner) {
    Component* raw = component.get();
    raw->owner_ = this;
    raw->cloner_ = cloner;
    components_.push_back(std::move(component));
    // Registered after the owner is set and the component is stored, so World receives one that is
    // already attached.
    World::current().registerComponent(*raw);
    return raw;
}

void GameObject::refreshHierarchyActive() {
    // Reads the parent's cached value, so the parent must be up to date first; that is why this
    // object is refreshed before its children. A child keeps its own flag under an inactive parent
    // and becomes active again with it.
    hierarchyActive_ = isAlive() && activeSelf_ && (!parent_ || parent_->hierarchyActive_);
    for (const auto& child : children_) child->refreshHierarchyActive();
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active || !isAlive()) return;
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    refreshHierarchyActive();
    const bool nowActive = activeInHierarchy();
    // Below an inactive parent only the flag changes. World hears of it when the effective state
    // flips.
    if (wasActive == nowActive) return;
    if (nowActive) {
        World::current().activated(*this);
    } else {
        World::current().deactivated(*this);
    }
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index].get();
}

std::vector<GameObject*> GameObject::children() const {
    std::vector<GameObject*> out;
    out.reserve(children_.size());
    for (const auto& c : children_) out.push_back(c.get());
    return out;
}

int GameObject::siblingIndex() const {
    // Roots have no parent, so their siblings are the scene's root list.
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == this) return static_cast<int>(i);
    }
    return -1;
}

void GameObject::setSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const int from = siblingIndex();
    if (from < 0) return;
    // An index out of range goes to the nearest end. It names the final position: in A, B, C,
    // moving A to 2 removes it, leaving B, C, then inserts at 2 for B, C, A.
    const int to = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
    auto self = std::move(list[from]);
    list.erase(list.begin() + from);
    list.insert(list.begin() + to, std::move(self));
}

void GameObject::setAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    setSiblingIndex(static_cast<int>(list.size()) - 1);
}

// Starts at the parent, so an object does not count as its own child.
bool GameObject::isChildOf(const GameObject& ancestor) const {
    for (const GameObject* object = parent_; object; object = object->parent_) {
        if (object == &ancestor) return true;
    }
    return false;
}

// Hands ownership to the caller, and dropping the result deletes the object. The scene pointer is
// left as it was, which setParent uses when the object becomes a root. Null means it was not in
// the list.
std::unique_ptr<GameObject> GameObject::detachFromParent() {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    const auto it = std::find_if(list.begin(), list.end(), [this](const auto& p) { return p.get() == this; });
    if (it == list.end()) return nullptr;
    std::unique_ptr<GameObject> self = std::move(*it);
    list.erase(it);
    parent_ = nullptr;
    return self;
}

void GameObject::adopt(std::unique_ptr<GameObject> child, int index) {
    GameObject* raw = child.get();
    raw->parent_ = this;
    // The whole subtree moves to the new parent's scene, not just its top object.
    raw->visit([scene = scene_](GameObject& o) { o.scene_ = scene; });
    index = std::clamp(index, 0, childCount());
    children_.insert(children_.begin() + index, std::move(child));
    // Must follow the parent assignment, since the active state is worked out from the new parent.
    raw->refreshHierarchyActive();
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_ || !isAlive()) return;
    // Going below itself would form a cycle that owns itself and is cut off from the scene.
    if (parent && (parent == this || parent->isChildOf(*this))) {
        Log::warning("setParent refused: '" + name_ + "' cannot go below itself");
        return;
    }
    if (parent && !parent->isAlive()) return;
    // Read before detaching, because the world pose depends on the old parents.
    const Vector3 worldPosition = transform_.position();
    const Quaternion worldRotation = transform_.rotation();
    const Vector3 worldScale = transform_.lossyScale();
    const bool wasActive = activeInHierarchy();

    std::unique_ptr<GameObject> self = detachFromParent();
    if (!self) return;
    if (parent) {
        parent->adopt(std::move(self), parent->childCount());
    } else {
        scene_->roots_.push_back(std::move(self));
        refreshHierarchyActive();
    }

    if (keepWorldPose) {
        transform_.setPosition(worldPosition);
        transform_.setRotation(worldRotation);
        // The local scale is what remains after the parent's share: a world scale of 2 under a
        // parent scale of 4 becomes 0.5.
        const Vector3 parentScale = parent ? parent->transform_.lossyScale() : Vector3::one();
        transform_.setLocalScale({safeDivide(worldScale.x, parentScale.x), safeDivide(worldScale.y, parentScale.y),
                                  safeDivide(worldScale.z, parentScale.z)});
    }
    // Compared only once the tree and pose are final, so World is notified about the finished
    // move, and only if the effective state changed.
    const bool nowActive = activeInHierarchy();
    if (wasActive != nowActive) {
        if (nowActive) {
            World::current().activated(*this);
        } else {
            World::current().deactivated(*this);
        }
    }
}

GameObject* GameObject::findChild(std::string_view path) const {
    const GameObject* at = this;
    for (std::string_view part : splitPath(path)) {
        if (part.empty()) return nullptr;
        const GameObject* next = nullptr;
        for (const auto& c : at->children_) {
            // Takes the first living child of that name and does not go back: if its branch lacks
            // the rest of the path, a later sibling with the same name is not tried.
            if (c->isAlive() && c->name_ == part) {
                next = c.get();
                break;
            }
        }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<GameObject*>(at);
}

GameObject* GameObject::findDescendant(std::string_view name) const {
    // Searches inactive objects too, and starts at the children, so this object itself is not a
    // match.
    return findNamedBelow(children(), name, true);
}

std::vector<GameObject*> GameObject::roots() {
    World& world = World::current();
    std::vector<GameObject*> all = world.activeScene().roots();
    const std::vector<GameObject*> kept = world.keptScene().roots();
    // Kept objects come last, so searches prefer a match in the active scene.
    all.insert(all.end(), kept.begin(), kept.end());
    return all;
}

GameObject* GameObject::find(std::string_view path, bool includeInactive) {
    // One leading slash is optional: "/Level/Door" finds the same object as "Level/Door".
    if (!path.empty() && path.front() == '/') path.remove_prefix(1);
    if (path.empty()) return nullptr;
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos) {
        // A bare name matches any object in the tree.
        GameObject* found = findNamedBelow(roots(), path, includeInactive);
        return found && (includeInactive || found->activeInHierarchy()) ? found : nullptr;
    }
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : roots()) {
        if (root->name_ != rootName) continue;
        if (!includeInactive && !root->activeSelf_) continue;
        GameObject* found = root->findChild(path.substr(slash + 1));
        // findChild ignores active state, so the result is checked here. If it fails, the next
        // root with the same name is tried.
        if (found && (includeInactive || found->activeInHierarchy())) return found;
    }
    return nullptr;
}

GameObject* GameObject::findWithTag(std::string_view tag, bool includeInactive) {
    std::vector<GameObject*> found;
    collectTagged(roots(), tag, includeInactive, found, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<GameObject*> GameObject::findAllWithTag(std::string_view tag, bool includeInactive) {
    std::vector<GameObject*> found;
    collectTagged(roots(), tag, includeInactive, found, false);
    return found;
}

void GameObject::collectComponents(std::vector<Component*>& out, bool includeInactive) const {
    if (!isAlive()) return;
    if (!includeInactive && !activeInHierarchy()) return;
    for (const auto& component : components_) {
        if (!component->destroyed_) out.push_back(component.get());
    }
    for (const auto& c : children_) {
        // This object is already known to be active, so a child's own flag is enough to decide for
        // it.
        if (includeInactive || c->activeSelf_) c->collectComponents(out, includeInactive);
    }
}

void GameObject::destroy() {
    if (destroyPending_ || !isAlive()) return;
    // Marks the object first, so repeated calls make one request.
    destroyPending_ = true;
    World::current().requestDestroy(*this);
}

void GameObject::destroyImmediate() {
    // Does not look at the pending flag, so an object already waiting for its deferred destruction
    // can still be destroyed at once.
    if (!isAlive()) return;
    World::current().destroyNow(*this);
}

void GameObject::dontDestroyOnLoad() {
    if (parent_) {
        Log::warning("dontDestroyOnLoad refused: '" + name_ + "' is not a root object");
        return;
    }
    if (keptAcrossLoads() || !isAlive()) return;
    std::unique_ptr<GameObject> self = detachFromParent();
    // Ownership passes from the old scene's root list to World.
    if (self) World::current().keep(std::move(self));
}

// Decided by scene alone, so an object placed below a kept one counts as kept too, because adopt
// gives it that scene.
bool GameObject::keptAcrossLoads() const { return scene_ == &World::current().keptScene(); }

}  // namespace engine
