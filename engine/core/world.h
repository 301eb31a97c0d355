#pragma once
// The container behind the object tree: the active scene, the objects kept across loads,
// the component registry that the frame loop walks, deferred destroys and scene loads,
// and the running routines. Game code meets it only through `reset` (tests) and the
// static helpers of GameObject, SceneManager and FrameLoop.
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"

namespace engine {

class Component;
class GameObject;

class World {
public:
    static World& current();
    // Destroys every object (running their destroy hooks), stops every routine, resets time
    // and tells every module to drop its per-world state. Registrations stay. For tests and
    // for the app's shutdown.
    static void reset();
    // Module state that must go with the objects (tweens, input) registers here once.
    static void addResetListener(std::function<void()> listener);

    Scene& activeScene() { return *active_; }
    Scene& keptScene() { return kept_; }
    RoutineScheduler& routines() { return routines_; }
    int componentCount() const { return liveComponents_; }

    // While a builder runs, awake and onEnable wait until the outermost builder returns, so a
    // builder can finish configuring objects and components first.
    class BuildScope {
    public:
        BuildScope();
        ~BuildScope();
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
    };

    // --- for the engine core ---
    void registerComponent(Component& component);
    // Drops a component from the frame walk (it is being freed).
    void forget(Component& component);
    void activated(GameObject& object);
    void deactivated(GameObject& object);
    void componentEnabledChanged(Component& component);
    void requestDestroy(GameObject& object);
    void requestDestroy(Component& component);
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);
    bool requestLoad(const std::string& name);
    bool loadNow(const std::string& name);
    const std::string& pendingLoad() const { return pendingLoad_; }
    void keep(std::unique_ptr<GameObject> object);
    void runStarts();
    void runFixedUpdate();
    void runUpdate();
    void runLateUpdate();
    void runEndOfFrame();

private:
    World();
    ~World();
    void tearDownScene(Scene& scene);
    void awakeAndEnable(GameObject& root);
    void tearDown(GameObject& object);
    void tearDownComponent(Component& component);
    void flushDestroys();
    void replaceScene(const std::string& name);
    void compactRegistry();

    std::unique_ptr<Scene> active_;
    Scene kept_{"DontDestroyOnLoad"};
    RoutineScheduler routines_;
    std::vector<Component*> registry_;
    int liveComponents_ = 0;
    bool registryHasHoles_ = false;
    int buildDepth_ = 0;
    std::vector<Handle<GameObject>> pendingBuilt_;
    std::vector<Handle<GameObject>> destroyQueue_;
    std::vector<Handle<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<GameObject>> limboObjects_;
    std::vector<std::unique_ptr<Component>> limboComponents_;
    std::string pendingLoad_;
};

}  // namespace engine
