#pragma once
// Scenes: named builder functions that make an object tree. One scene is active at a time;
// loading another replaces it at the end of the frame, keeping only the objects marked
// "don't destroy on load".
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    explicit Scene(std::string name) : name_(std::move(name)) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    int rootCount() const { return static_cast<int>(roots_.size()); }
    std::vector<GameObject*> roots() const;

private:
    friend class GameObject;
    friend class World;
    std::string name_;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

// Builds the scene's objects; they become roots of the scene being loaded.
using SceneBuilder = std::function<void()>;

class SceneRegistry {
public:
    // Replaces any builder registered under the same name.
    static void add(std::string name, SceneBuilder builder);
    static void remove(std::string_view name);
    static bool has(std::string_view name);
    static const SceneBuilder* find(std::string_view name);
};

class SceneManager {
public:
    // Replaces the active scene at the end of this frame; the last request of a frame wins.
    // An unregistered name is refused with an error line and changes nothing.
    static bool load(std::string_view name);
    // Builds the named scene now, replacing the active one. For start-up and tests only:
    // never call it from inside a frame.
    static bool loadNow(std::string_view name);
    static const std::string& activeSceneName();
    // The scene named in a load that has not yet taken effect, or empty.
    static const std::string& pendingSceneName();
};

}  // namespace engine
