/*
 * Keeps the scene builders by name and gives game code a static front to the current world.
 * SceneRegistry stores and looks up builders in one process-wide map, which is emptied on reset.
 * SceneManager holds no state itself: loads and scene names are all passed on to World::current().
 */
#include "engine/core/scene.h"

#include <map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/reset_registry.h"
#include "engine/core/world.h"

namespace engine {
namespace {

std::map<std::string, SceneBuilder, std::less<>>& builders() {
    static std::map<std::string, SceneBuilder, std::less<>> registry;
    return registry;
}

// A case registers the scenes it needs; another case's must not answer a load in its place.
[[maybe_unused]] const bool kReset = ResetRegistry::add("SceneRegistry", [] { builders().clear(); });

}  // namespace

// Defined here because the header only forward-declares GameObject, and deleting the owned roots
// needs the complete type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::roots() const {
    std::vector<GameObject*> out;
    out.reserve(roots_.size());
    for (const auto& root : roots_) {
        // Roots that are no longer alive but still stored are skipped, so the result can be
        // shorter than rootCount.
        if (root->isAlive()) out.push_back(root.get());
    }
    return out;
}

void SceneRegistry::add(std::string name, SceneBuilder builder) { builders()[std::move(name)] = std::move(builder); }

void SceneRegistry::remove(std::string_view name) {
    const auto it = builders().find(name);
    if (it != builders().end()) builders().erase(it);
}

bool SceneRegistry::has(std::string_view name) { return find(name) != nullptr; }

const SceneBuilder* SceneRegistry::find(std::string_view name) {
    const auto it = builders().find(name);
    // The pointer leads into the map and stays valid while other names are added, but not once
    // this name is removed or the registry is cleared.
    return it == builders().end() ? nullptr : &it->second;
}

bool SceneManager::load(std::string_view name) { return World::current().requestLoad(std::string(name)); }

bool SceneManager::loadNow(std::string_view name) { return World::current().loadNow(std::string(name)); }

const std::string& SceneManager::activeSceneName() { return World::current().activeScene().name(); }

const std::string& SceneManager::pendingSceneName() { return World::current().pendingLoad(); }

}  // namespace engine
