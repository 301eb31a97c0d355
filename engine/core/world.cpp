/*
 * Carries components through their lifecycle and swaps scenes. New components join registry_,
 * which the run methods walk by index, calling hooks through invokeHook so that an exception does
 * not stop the walk. Destroying takes two stages: teardown runs the hooks and clears the registry
 * slot, then the memory waits in the limbo lists until it is released, so code still running on a
 * dead object keeps valid storage. runEndOfFrame flushes queued destroys, performs a pending load,
 * empties limbo and closes the registry's gaps, in that order.
 */
#include "engine/core/world.h"

#include <exception>
#include <string>

#include "engine/core/frame_loop.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

// Deferred destroys may queue more destroys from their hooks; this bounds the chain.
constexpr int kMaxDestroyRounds = 64;

// A function-local static exists from the first call on, so a module may register during static
// initialization, whatever order the source files are initialized in.
std::vector<std::function<void()>>& resetListeners() {
    static std::vector<std::function<void()>> listeners;
    return listeners;
}

// Runs one lifecycle hook; an error in it is logged and the frame goes on.
template <class F>
void invokeHook(Component& component, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& e) {
        Log::error(std::string(hook) + " failed on '" + component.gameObject().name() + "': " + e.what());
    } catch (...) {
        Log::error(std::string(hook) + " failed on '" + component.gameObject().name() + "'");
    }
}

// Every object of the subtree, parents before children.
std::vector<Handle<GameObject>> subtree(GameObject& root) {
    std::vector<Handle<GameObject>> out;
    root.visit([&out](GameObject& o) { out.emplace_back(&o); });
    return out;
}

}  // namespace

World::World() : active_(std::make_unique<Scene>("")) {}

World::~World() {
    // At process exit no hooks run; the components only must not reach back into a
    // registry that is going away.
    for (Component* c : registry_) {
        // With index -1, a later forget finds no slot to clear and leaves the registry alone.
        if (c) c->registryIndex_ = -1;
    }
    registry_.clear();
}

void World::forget(Component& component) {
    const int index = component.registryIndex_;
    // The slot must still hold this component, so an outdated index cannot clear another one's
    // entry. The slot is nulled rather than erased because a walk may be in progress and erasing
    // would shift the entries after it.
    if (index >= 0 && index < static_cast<int>(registry_.size()) && registry_[index] == &component) {
        registry_[index] = nullptr;
        registryHasHoles_ = true;
        --liveComponents_;
    }
    component.registryIndex_ = -1;
}

World& World::current() {
    static World world;
    return world;
}

void World::addResetListener(std::function<void()> listener) { resetListeners().push_back(std::move(listener)); }

void World::reset() {
    if (FrameLoop::inFrame()) {
        Log::error("World::reset called inside a frame; ignored");
        return;
    }
    World& w = current();
    // Both scenes go first, while the world still works for their destroy hooks. Whatever those
    // hooks queued or registered is dropped by the clears that follow.
    w.tearDownScene(*w.active_);
    w.tearDownScene(w.kept_);
    w.routines_.clear();
    w.limboObjects_.clear();
    w.limboComponents_.clear();
    w.registry_.clear();
    w.liveComponents_ = 0;
    w.registryHasHoles_ = false;
    w.buildDepth_ = 0;
    w.pendingBuilt_.clear();
    w.destroyQueue_.clear();
    w.componentDestroyQueue_.clear();
    w.pendingLoad_.clear();
    w.active_ = std::make_unique<Scene>("");
    Time::reset();
    // Listeners run last and so find an empty scene and a fresh clock. They stay registered for
    // the next reset.
    for (const auto& listener : resetListeners()) listener();
}

World::BuildScope::BuildScope() { ++current().buildDepth_; }

World::BuildScope::~BuildScope() {
    World& w = current();
    // Only the outermost scope goes on; inner ones just lower the depth.
    if (--w.buildDepth_ > 0) return;
    // Hooks may build more objects; those land in a fresh list and are handled in turn.
    while (!w.pendingBuilt_.empty()) {
        auto built = std::move(w.pendingBuilt_);
        w.pendingBuilt_.clear();
        // Start from the uppermost built object of each branch, so parents go before children
        // whatever order the builder attached components in.
        std::unordered_set<const GameObject*> builtSet;
        for (const auto& object : built) {
            if (object) builtSet.insert(object.get());
        }
        std::vector<Handle<GameObject>> tops;
        std::unordered_set<const GameObject*> seen;
        for (const auto& object : built) {
            GameObject* top = object.get();
            if (!top) continue;
            // The climb passes through ancestors that were not built here. For A > B > C with A
            // and C listed, C passes B and ends at A, and the seen set then keeps A once.
            for (GameObject* p = top->parent(); p; p = p->parent()) {
                if (builtSet.count(p)) top = p;
            }
            if (seen.insert(top).second) tops.emplace_back(top);
        }
        for (const auto& top : tops) {
            if (top && top->activeInHierarchy()) w.awakeAndEnable(*top);
        }
    }
}

void World::registerComponent(Component& component) {
    component.registryIndex_ = static_cast<int>(registry_.size());
    registry_.push_back(&component);
    ++liveComponents_;
    GameObject& owner = component.gameObject();
    // During a build only the owner is noted, and the hooks wait for the scope to close. Otherwise
    // awake and onEnable run before this call returns, or, under an inactive owner, once it is
    // activated.
    if (buildDepth_ > 0) {
        pendingBuilt_.emplace_back(&owner);
        return;
    }
    if (!owner.activeInHierarchy()) return;
    // Set before the hook, so that anything awake triggers on this component cannot awaken it a
    // second time.
    component.awoken_ = true;
    invokeHook(component, "awake", [&] { component.awake(); });
    // Everything is checked again because awake may have destroyed or disabled the component,
    // deactivated its owner, or already caused onEnable to run.
    if (!component.destroyed_ && component.enabled_ && !component.callbacksEnabled_ && owner.activeInHierarchy()) {
        component.callbacksEnabled_ = true;
        invokeHook(component, "onEnable", [&] { component.onEnable(); });
    }
}

void World::awakeAndEnable(GameObject& root) {
    // Collect first: the hooks may change the tree.
    std::vector<Handle<Component>> components;
    root.visit([&components](GameObject& o) {
        for (const auto& c : o.components_) components.emplace_back(c.get());
    }, false);
    // Each component gets awake and onEnable back to back, so the second one's awake runs after
    // the first one's onEnable. An earlier hook may have destroyed or deactivated a later
    // component, hence the checks on each turn.
    for (const auto& handle : components) {
        Component* c = handle.get();
        if (!c || c->destroyed_ || !c->gameObject().activeInHierarchy()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            invokeHook(*c, "awake", [c] { c->awake(); });
        }
        if (!c->destroyed_ && c->enabled_ && !c->callbacksEnabled_ && c->gameObject().activeInHierarchy()) {
            c->callbacksEnabled_ = true;
            invokeHook(*c, "onEnable", [c] { c->onEnable(); });
        }
    }
}

void World::activated(GameObject& object) {
    if (buildDepth_ > 0) {
        pendingBuilt_.emplace_back(&object);
        return;
    }
    awakeAndEnable(object);
}

void World::deactivated(GameObject& object) {
    std::vector<Handle<Component>> components;
    std::unordered_set<const Component*> owners;
    object.visit([&](GameObject& o) {
        for (const auto& c : o.components_) {
            components.emplace_back(c.get());
            owners.insert(c.get());
        }
    });
    // Routines of the whole subtree stop before the first onDisable runs, including those owned by
    // disabled components.
    routines_.stopOwnedBy(owners);
    for (const auto& handle : components) {
        Component* c = handle.get();
        // onDisable goes only to components whose onEnable was called, which keeps the two paired.
        if (!c || !c->callbacksEnabled_) continue;
        c->callbacksEnabled_ = false;
        invokeHook(*c, "onDisable", [c] { c->onDisable(); });
    }
}

void World::componentEnabledChanged(Component& component) {
    // Nothing is lost by returning here: the end of the build, or the later activation, reads
    // enabled_ as it then stands.
    if (buildDepth_ > 0 || !component.gameObject().activeInHierarchy()) return;
    if (component.enabled_) {
        if (!component.awoken_) {
            component.awoken_ = true;
            invokeHook(component, "awake", [&] { component.awake(); });
        }
        if (!component.callbacksEnabled_ && !component.destroyed_ && component.enabled_) {
            component.callbacksEnabled_ = true;
            invokeHook(component, "onEnable", [&] { component.onEnable(); });
        }
    } else if (component.callbacksEnabled_) {
        component.callbacksEnabled_ = false;
        invokeHook(component, "onDisable", [&] { component.onDisable(); });
    }
}

// Only queues the object; its hooks run in flushDestroys, and until then it stays in the tree.
void World::requestDestroy(GameObject& object) { destroyQueue_.emplace_back(&object); }

void World::requestDestroy(Component& component) { componentDestroyQueue_.emplace_back(&component); }

void World::tearDownComponent(Component& c) {
    if (c.destroyed_) return;
    c.destroyPending_ = true;
    routines_.stopOwnedBy({&c});
    if (c.callbacksEnabled_) {
        c.callbacksEnabled_ = false;
        invokeHook(c, "onDisable", [&] { c.onDisable(); });
    }
    // Set before onDestroy, so a destroy of the same component from inside that hook returns at
    // the top. A component that never awoke gets no onDestroy.
    c.destroyed_ = true;
    if (c.awoken_) invokeHook(c, "onDestroy", [&] { c.onDestroy(); });
    forget(c);
    c.markGone();
}

void World::tearDown(GameObject& root) {
    if (!root.isAlive()) return;
    const std::vector<Handle<GameObject>> objects = subtree(root);
    std::vector<Handle<Component>> components;
    std::unordered_set<const Component*> owners;
    for (const auto& o : objects) {
        o->destroyPending_ = true;
        for (const auto& c : o->components_) {
            components.emplace_back(c.get());
            owners.insert(c.get());
        }
    }
    routines_.stopOwnedBy(owners);
    // Children go before their parents, so a parent's onDestroy still sees a whole object.
    for (auto it = components.rbegin(); it != components.rend(); ++it) {
        if (Component* c = it->get()) tearDownComponent(*c);
    }
    // Objects are marked gone only after all the component hooks have run, so those hooks can
    // still work with them.
    for (const auto& o : objects) {
        if (GameObject* object = o.get()) {
            object->markGone();
            object->hierarchyActive_ = false;
        }
    }
}

void World::destroyNow(GameObject& object) {
    tearDown(object);
    if (std::unique_ptr<GameObject> detached = object.detachFromParent()) {
        // Limbo takes over ownership, so the caller's reference outlives this call.
        limboObjects_.push_back(std::move(detached));
    }
}

void World::destroyNow(Component& component) {
    tearDownComponent(component);
    GameObject& owner = component.gameObject();
    auto& list = owner.components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &component) {
            limboComponents_.push_back(std::move(*it));
            list.erase(it);
            // The erase has invalidated the iterator, so the loop must end here.
            break;
        }
    }
}

void World::flushDestroys() {
    for (int round = 0; round < kMaxDestroyRounds; ++round) {
        if (destroyQueue_.empty() && componentDestroyQueue_.empty()) return;
        // The queue is moved out so that hooks can add requests without disturbing this loop;
        // those are handled in the next round. Components go before objects in each round.
        auto components = std::move(componentDestroyQueue_);
        componentDestroyQueue_.clear();
        for (const auto& handle : components) {
            if (Component* c = handle.get()) destroyNow(*c);
        }
        auto objects = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (const auto& handle : objects) {
            if (GameObject* o = handle.get()) destroyNow(*o);
        }
    }
    Log::error("destroy hooks kept destroying more objects; the rest waits for the next frame");
}

bool World::requestLoad(const std::string& name) {
    if (!SceneRegistry::has(name)) {
        Log::error("scene not registered: \"" + name + "\"");
        return false;
    }
    // There is one slot, so a later request in the same frame replaces an earlier one. Returning
    // true means the load was accepted, not that it has happened.
    pendingLoad_ = name;
    return true;
}

bool World::loadNow(const std::string& name) {
    if (FrameLoop::inFrame()) {
        // Freeing the tree under a running hook would pull it from under the caller.
        Log::warning("scene load inside a frame waits for the end of the frame: " + name);
        return requestLoad(name);
    }
    if (!SceneRegistry::has(name)) {
        Log::error("scene not registered: \"" + name + "\"");
        return false;
    }
    // Drops an earlier deferred request, which would otherwise replace this scene at the end of
    // the next frame.
    pendingLoad_.clear();
    replaceScene(name);
    flushDestroys();
    limboObjects_.clear();
    limboComponents_.clear();
    return true;
}

void World::tearDownScene(Scene& scene) {
    // Destroy hooks may create objects in the scene being torn down; they go too.
    for (int round = 0; round < kMaxDestroyRounds && !scene.roots_.empty(); ++round) {
        // The roots are moved out first, since a hook that adds a root would otherwise change the
        // list under the loop.
        auto roots = std::move(scene.roots_);
        scene.roots_.clear();
        for (auto& root : roots) tearDown(*root);
        for (auto& root : roots) limboObjects_.push_back(std::move(root));
    }
}

void World::replaceScene(const std::string& name) {
    tearDownScene(*active_);
    // Limbo objects still point at the old scene, but never read it again.
    auto previous = std::move(active_);
    active_ = std::make_unique<Scene>(name);
    previous.reset();
    Log::info("scene loaded: " + name);
    // Marked before the build, so awake hooks already see a time since level load of 0.
    Time::markLevelLoaded();
    // The name must be registered, as the result is used without a null test; requestLoad and
    // loadNow both check this first.
    const SceneBuilder* builder = SceneRegistry::find(name);
    // Closes at the end of the function, after the catch. Objects built before an exception
    // therefore stay in the scene and still get awake and onEnable.
    BuildScope build;
    try {
        (*builder)();
    } catch (const std::exception& e) {
        Log::error("scene \"" + name + "\" failed to build: " + e.what());
    }
}

void World::keep(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    // The whole subtree must point to the kept scene, because the scene it came from is freed at
    // the next load.
    raw->visit([this](GameObject& o) { o.scene_ = &kept_; });
    kept_.roots_.push_back(std::move(object));
}

void World::runStarts() {
    // The count is taken once, so components registered by these hooks wait for a later walk.
    // Access is by index because registering may reallocate the vector, and a component destroyed
    // on the way reads as null.
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        if (!c || c->started_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        // Set before the call, so a start that throws is logged and not tried again.
        c->started_ = true;
        invokeHook(*c, "start", [c] { c->start(); });
    }
}

void World::runFixedUpdate() {
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        // A component created after runStarts has not started yet, so it is skipped here until its
        // start has run.
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        invokeHook(*c, "fixedUpdate", [c] { c->fixedUpdate(); });
    }
}

void World::runUpdate() {
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        invokeHook(*c, "update", [c] { c->update(); });
    }
}

void World::runLateUpdate() {
    const size_t count = registry_.size();
    for (size_t i = 0; i < count; ++i) {
        Component* c = registry_[i];
        if (!c || !c->started_ || !c->isActiveAndEnabled()) continue;
        invokeHook(*c, "lateUpdate", [c] { c->lateUpdate(); });
    }
}

void World::runEndOfFrame() {
    flushDestroys();
    if (!pendingLoad_.empty()) {
        // The name is taken out before the scene is replaced, so a load requested by the new
        // scene's own hooks survives until the next frame ends.
        const std::string name = std::exchange(pendingLoad_, {});
        replaceScene(name);
        flushDestroys();
    }
    limboObjects_.clear();
    limboComponents_.clear();
    compactRegistry();
}

void World::compactRegistry() {
    if (!registryHasHoles_) return;
    std::erase(registry_, nullptr);
    // Removing the gaps keeps the order but shifts entries: in [A, null, B], B moves from slot 2
    // to 1. With its old index, forget would no longer find it.
    for (size_t i = 0; i < registry_.size(); ++i) registry_[i]->registryIndex_ = static_cast<int>(i);
    registryHasHoles_ = false;
}

}  // namespace engine
